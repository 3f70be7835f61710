#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# What vartik.exe hands a Windows screen reader, recorded under Wine. A stand-in for Windows'
# UI Automation core (uia_recorder.c), installed as uiautomationcore.dll in a Wine prefix of the
# test's own, writes down every automation event the program raises, with its text and the
# element it comes from, and the element tree whenever a window is asked for its root
# (uia_poke.exe). The test plays the keyboard round of the Orca test (tests/orca/orca_test.py)
# with real keys and checks, step by step, the events against a table: each piece of news (the
# problem, the verdict, the right result, the score, a box's text) leaves exactly once as an
# event whose text a screen reader speaks, no news leaves out of its place, and the last focus
# event of a step names the control that has the focus. It also checks the tree (type, Czech
# name, description, value, focus of each control) when a problem is asked, after a wrong and
# a right answer, and with a box open.
#
# What it cannot show: what a real screen reader makes of these events. The table says that
# the news reaches UI Automation as a notification (UiaRaiseNotificationEvent, which NVDA and
# Narrator speak on Windows 10 1709 and later) or travels with the focus as the focused
# control's description; whether NVDA, Narrator or JAWS then speak it, in which order, in which
# voice, and whether they interrupt one piece with the next, only a run on Windows shows
# (docs/accessibility.md has the five-minute check with Narrator).
#
#   uia_test.sh VARTIK_EXE RECORDER_DLL POKE_EXE
#
# With VARTIK_UIA_RECORD set to a file, the whole recording is copied there. Exits 1 when a
# check fails, 77 (skipped) when a tool is missing.
set -euo pipefail

exe=$(realpath "${1:?path of vartik.exe}")
recorder=$(realpath "${2:?path of the recording uiautomationcore.dll}")
poke=$(realpath "${3:?path of uia_poke.exe}")
# shellcheck source=tests/windows/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
vartik_wine_test xwininfo winepath

log=$work/uia.log
# How long the program may take over one step, and how long the recording must stay still for
# the step to count as over, in tenths of a second.
step_timeout=150
quiet=10
failures=()

# fault TEXT: a failed check, reported at once and counted; the round goes on, so that one run
# shows every row that fails.
fault() {
  echo "    FAIL: $*"
  failures+=("$step_name: $*")
}

log_lines() {
  [ -f "$log" ] && wc -l <"$log" || echo 0
}

# settle: waits until the recording has not grown for a second (or the step's time is up).
settle() {
  local size last=-1 still=0
  for _ in $(seq "$step_timeout"); do
    size=$(log_lines)
    if [ "$size" = "$last" ]; then
      still=$((still + 1))
      [ "$still" -lt "$quiet" ] || return 0
    else
      still=0
      last=$size
    fi
    sleep 0.1
  done
}

# play NAME KEY...: presses the keys ("type:TEXT" types TEXT) and keeps the events the step
# raised in step_events, one line each: KIND TEXT CONTROLTYPE NAME DESCRIPTION FOCUS, by tabs.
play() {
  local key start
  step_name=$1
  shift
  start=$(log_lines)
  for key in "$@"; do
    if [[ "$key" == type:* ]]; then
      xdotool type --delay 60 "${key#type:}"
    else
      xdotool key "$key"
    fi
  done
  settle
  step_events=$(tail -n +"$((start + 1))" "$log" | awk -F'\t' '$1 == "event"' | cut -f2-)
  echo "$step_name [$*]"
  if [ -n "$step_events" ]; then
    awk -F'\t' '{ printf "    %-40s %-22s %s \"%s\" desc \"%s\" %s\n", $1, "\"" $2 "\"", $3, $4, $5, $6 }' \
      <<<"$step_events"
  else
    echo "    (no event)"
  fi
}

# events KIND TEXT SOURCE: how many events of the step match: KIND exactly (a notification of
# any kind and processing for Notification), TEXT and SOURCE ("CONTROLTYPE NAME") as whole
# extended regular expressions.
events() {
  [ -n "$step_events" ] || {
    echo 0
    return
  }
  # Through the environment: awk would read escapes in -v values.
  KIND=$1 TEXT="^($2)\$" SOURCE="^($3)\$" awk -F'\t' '
    ($1 == ENVIRON["KIND"] ||
      (ENVIRON["KIND"] == "Notification" && index($1, "Notification(") == 1)) &&
      $2 ~ ENVIRON["TEXT"] && ($3 " " $4) ~ ENVIRON["SOURCE"] { n++ }
    END { print n + 0 }' <<<"$step_events"
}

# told KIND TEXT SOURCE: exactly one such event in the step.
told() {
  local count
  count=$(events "$@")
  [ "$count" = 1 ] || fault "$1 \"$2\" from $3: $count times, not once"
}

# notifications N: the step raised exactly N notifications (news out of its place is a fault).
notifications() {
  local count
  count=$(events Notification '.*' '.*')
  [ "$count" = "$1" ] || fault "$count notifications, not $1"
}

# focus_last SOURCE: the step's last focus event names SOURCE, which has the keyboard focus.
focus_last() {
  local last
  last=$(awk -F'\t' '$1 == "FocusChanged" { line = $3 " " $4 "\t" $6 } END { print line }' \
    <<<"$step_events")
  if ! [[ "${last%$'\t'*}" =~ ^($1)$ ]] || [ "${last#*$'\t'}" != focus ]; then
    fault "the last focus event names \"${last%$'\t'*}\" (${last#*$'\t'}), not $1"
  fi
}

# never_focused SOURCE: no focus event of the step names SOURCE while it has the focus.
never_focused() {
  local count
  count=$(SOURCE="^($1)\$" awk -F'\t' '$1 == "FocusChanged" && $6 == "focus" &&
    ($3 " " $4) ~ ENVIRON["SOURCE"] { n++ } END { print n + 0 }' <<<"$step_events")
  [ "$count" = 0 ] || fault "the focus was told on $1 on the way ($count times)"
}

# tree NAME TITLE...: asks the windows so titled for their roots and keeps the trees they
# answered in tree_nodes, one line per element: DEPTH CONTROLTYPE NAME DESCRIPTION VALUE FOCUS
# SHOWN, by tabs.
tree() {
  local start
  start=$(log_lines)
  shift
  wine "$poke" "$@" >/dev/null 2>&1 || fault "no window titled $* to ask"
  settle
  tree_nodes=$(tail -n +"$((start + 1))" "$log" | awk -F'\t' '$1 == "node"' | cut -f2-)
  echo "    tree of $*:"
  [ -z "$tree_nodes" ] || awk -F'\t' '{ printf "    %*s%s \"%s\" desc \"%s\" value \"%s\" %s %s\n", 2 * $1, "", $2, $3, $4, $5,
    $6, $7 }' <<<"$tree_nodes"
}

# node TYPE NAME DESCRIPTION VALUE FOCUS SHOWN: exactly one element of the tree matches; each
# field is a whole extended regular expression.
node() {
  local count
  count=$(T="^($1)\$" N="^($2)\$" D="^($3)\$" V="^($4)\$" F="^($5)\$" S="^($6)\$" \
    awk -F'\t' '$2 ~ ENVIRON["T"] && $3 ~ ENVIRON["N"] && $4 ~ ENVIRON["D"] &&
      $5 ~ ENVIRON["V"] && $6 ~ ENVIRON["F"] && $7 ~ ENVIRON["S"] { c++ }
      END { print c + 0 }' <<<"$tree_nodes")
  [ "$count" = 1 ] || fault "tree: $1 \"$2\" desc \"$3\" value \"$4\" $5 $6: $count times, not once"
}

start_display 1280x1024x24
openbox >"$work/openbox.log" 2>&1 &
helper_pids+=($!)
vartik_wine_prefix_new "$work/wine"
# Qt loads the core from system32 alone; no Wine DLL imports it, so nothing else changes.
cp "$recorder" "$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
VARTIK_UIA_LOG=$(winepath -w "$log")
export VARTIK_UIA_LOG
[ -z "${VARTIK_UIA_RECORD:-}" ] || trap 'cp "$log" "$VARTIK_UIA_RECORD" 2>/dev/null || true
  vartik_wine_prefix_end; cleanup' EXIT

# Qt's messages to standard error, where the test finds any warning.
WINEDEBUG=-all WINEQT_FORCE_STDERR_LOGGING=1 wine "$exe" >"$work/program.log" 2>&1 &
program_pid=$!
within 600 program_window || fail "no window titled Vartik appeared: $(cat "$work/program.log")"
within 100 has_focus "$window" || fail "the window did not take the keyboard focus"

# A screen reader asks the window for its root first; before that Qt raises nothing.
step_name="the window opens"
echo "$step_name"
tree "start" Vartik
node Window Vartik '' '' focus shown
node Edit 'Zadej, největšího dělence: ?' '' '' focus shown

problem='([0-9]+) : ([0-9]+) ='
score() { echo "Počet příkladů: $1 +Počet chyb: $2 ?"; }
entry='Edit Zadej, největšího dělence: ?'
whole_number='Zkus napsat celé, nejméně dvojciferné číslo\.'
box_text='Zkus napsat celé, nejméně( |\\n)+dvojciferné číslo\.'
too_large='Moc to nepřeháněj, stačí počítat maximálně do tisíce\.'

# read_result: sets result to the result of the problem that came with the focus in the step
# (as the answer field's description).
read_result() {
  local description
  description=$(awk -F'\t' '$1 == "FocusChanged" && $4 == "Výsledek příkladu" { d = $5 }
    END { print d }' <<<"$step_events")
  result=0
  if [[ "$description" =~ ^$problem$ ]]; then
    result=$((BASH_REMATCH[1] / BASH_REMATCH[2]))
  else
    fault "no problem came with the focus"
  fi
}

play "50 into the entry" type:50
notifications 0
play "Tab to Pokračuj" Tab
focus_last "Button Pokračuj"
notifications 0
play "Space on Pokračuj: a problem is dealt" space
told FocusChanged '' 'Edit Výsledek příkladu'
focus_last 'Edit Výsledek příkladu'
notifications 0
read_result
tree "asking" Vartik
node Edit 'Výsledek příkladu' "$problem" '' focus shown
node Text "$problem ?" '' '-' - shown
node Button OK '' '' - shown

play "a wrong answer" "type:$((result + 1))"
notifications 0
play "Tab to OK" Tab
focus_last "Button OK"
play "Space on OK: wrong" space
told Notification "Chyba\. Správný výsledek: $result\. $(score 1 1)" "Window Vartik"
focus_last "Window Vartik"
notifications 1
tree "wrong" Vartik
node Window Vartik "Chyba\. Správný výsledek: $result\. $(score 1 1)" '' focus shown
node Text ' *Chyba *' '' '-' - shown
node Edit 'Správný výsledek' '' "$result" - shown
node Text "$(score 1 1)" '' '-' - shown
node Button 'Další příklad' '' '' - shown

play "Tab to the entry" Tab
focus_last "$entry"
notifications 0
play "Tab to Pokračuj" Tab
play "Tab to Další příklad" Tab
focus_last "Button Další příklad"
play "Space on Další příklad: the next problem" space
told FocusChanged '' 'Edit Výsledek příkladu'
focus_last 'Edit Výsledek příkladu'
notifications 0
read_result
play "the right answer" "type:$result"
play "Tab to OK" Tab
play "Space on OK: right" space
told Notification "Správně\. $(score 2 1)" "Window Vartik"
focus_last "Window Vartik"
notifications 1
tree "right" Vartik
node Window Vartik "Správně\. $(score 2 1)" '' focus shown
node Text ' *Správně *' '' '-' - shown
node Text "$(score 2 1)" '' '-' - shown

play "Tab to the entry" Tab
focus_last "$entry"
notifications 0
for entered in 5:"$whole_number" 1001:"$too_large" 12a:"$whole_number"; do
  play "${entered%%:*} into the entry" "type:${entered%%:*}"
  notifications 0
  play "Tab: a message" Tab
  told Notification "${entered#*:}" "Window vartik"
  focus_last "Button OK"
  notifications 1
  if [ "${entered%%:*}" = 5 ]; then
    tree "box" vartik
    # The box's value and its label are the message, with the box's line breaks (written \n).
    node Window vartik '' "$box_text" focus shown
    node Text "$box_text" '' '-' - shown
    node Button OK '' '' focus shown
  fi
  play "Enter closes it: back in the entry" Return
  focus_last "$entry"
  never_focused "Button Pokračuj"
  notifications 0
done

step_name="Esc ends the program"
escape_ends_program || fault "$ending_fault"
# Qt writes its warnings to standard error here; the program prints nothing else. Wine 8 lacks
# the per-monitor DPI calls Qt makes for every window, which Qt reports; those are Wine's.
printed=$(grep -v -e 'SetProcessDpiAwarenessContext(.*) failed' \
  -e '^EnableNonClientDpiScaling() failed for HWND' "$work/program.log" || true)
[ -z "$printed" ] || fault "the program printed: ${printed:0:2000}"

if [ ${#failures[@]} -gt 0 ]; then
  echo "FAILED ${#failures[@]} checks:"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS"
