#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Installs what is missing, builds the benchmarks in Release and runs every one of them, then
# prints a table for each section (BENCH_SECTIONS). Arguments go to the Google Benchmark
# programs, e.g. --benchmark_filter=NewProblem. Raw results are left in build-bench/results/.
# VARTIK_BENCH_STARTUP_RUNS and VARTIK_BENCH_ROUNDS set how many start-ups and click rounds,
# VARTIK_BENCH_WEB_RUNS how many page loads, VARTIK_BENCH_LIGHTHOUSE_RUNS how many Lighthouse runs;
# VARTIK_BENCH_SECTIONS which sections run (all of them unless set).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=tests/support/xvfb.sh
source "$VARTIK_ROOT/tests/support/xvfb.sh"

VARTIK_CACHE=${VARTIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vartik}
BENCH_BUILD="$VARTIK_ROOT/build-bench"
BENCH_RESULTS="$BENCH_BUILD/results"
# Medians of several runs, so that one disturbed run does not move the figure.
BENCH_REPETITIONS=${VARTIK_BENCH_REPETITIONS:-5}
BENCH_ARGS=("$@")

# bench_google_table NAME PROGRAM: runs a Google Benchmark program and prints, per benchmark,
# its median time, the mean of its "attempts" counter if it has one, and the median as a share
# of 1 µs.
bench_google_table() {
  local name=$1 program=$2
  local json="$BENCH_RESULTS/$name.json"
  if ! "$program" --benchmark_repetitions="$BENCH_REPETITIONS" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json \
    "${BENCH_ARGS[@]}" >"$BENCH_RESULTS/$name.log" 2>&1; then
    cat "$BENCH_RESULTS/$name.log" >&2
    return 1
  fi
  jq -r '
    def ns: .real_time * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit];
    (.benchmarks | map(select(.run_type == "aggregate"))) as $rows
    | ($rows | map(select(.aggregate_name == "mean")) | INDEX(.run_name)) as $means
    | $rows[] | select(.aggregate_name == "median")
    | [.run_name, ns, ($means[.run_name].attempts // "-")]
    | @tsv' "$json" |
    awk -F '\t' 'BEGIN { OFS = "\t"; print "benchmark", "median ns", "attempts", "of 1 µs" }
      { print $1, sprintf("%.1f", $2), ($3 == "-" ? "-" : sprintf("%.2f", $3)), sprintf("%.3f", $2 / 1000) }' |
    # column counts characters by the locale; "µs" needs a UTF-8 one even where none is set.
    LC_ALL=C.UTF-8 column -t -s $'\t' -R 2,3,4
}

# One function a section; each prints a heading and its table.
bench_core() {
  echo "== Exercise core (core_bench, median of $BENCH_REPETITIONS runs) =="
  bench_google_table core "$BENCH_BUILD/bench/core_bench"
}

# Start-up and interaction run the window on an X server of their own: no window manager and
# no compositor, a white root (no colour the probes wait for), big enough for the window.
bench_xvfb() {
  mkdir -p "$BENCH_RESULTS/runtime"
  chmod 700 "$BENCH_RESULTS/runtime"
  (
    local scratch
    scratch=$(mktemp -d)
    vartik_xvfb_pid=
    trap '[ -z "$vartik_xvfb_pid" ] || kill "$vartik_xvfb_pid"; rm -rf "$scratch"' EXIT
    vartik_xvfb_start 1024x768x24 "$scratch" -wr || exit 1
    env XDG_RUNTIME_DIR="$BENCH_RESULTS/runtime" "$@"
  )
}

bench_startup() {
  local runs=${VARTIK_BENCH_STARTUP_RUNS:-21}
  echo "== Start-up: first frame, CPU time and peak memory, program against a bare window (startup_probe) =="
  # The floor waits for its label's black text, the program for its heading's blue.
  bench_xvfb "$BENCH_BUILD/bench/startup_probe" "$runs" \
    floor 000000 "$BENCH_BUILD/bench/vartik_floor" \
    vartik 0000ff "$BENCH_BUILD/ui/vartik" | tee "$BENCH_RESULTS/startup.txt"
}

# The program's parts added one at a time to the bare window (bench/startup_parts.cpp):
# CPU time and memory by the probe, and instructions to the first frame by callgrind, which
# the machine's load does not move.
bench_startup_parts() {
  local runs=${VARTIK_BENCH_STARTUP_RUNS:-21} parts="$BENCH_BUILD/bench/vartik_startup_parts"
  local programs=(floor 000000 "$BENCH_BUILD/bench/vartik_floor"
    parts 000000 "$parts"
    +sheet 0000ff "$parts sheet"
    +fonts 0000ff "$parts fonts"
    +icon 0000ff "$parts fonts icon"
    +accessibility 0000ff "$parts fonts icon accessibility"
    +form 0000ff "$parts icon accessibility form"
    vartik 0000ff "$BENCH_BUILD/ui/vartik")
  echo "== Start-up by part: the bare window with the program's parts added one at a time (startup_probe) =="
  bench_xvfb "$BENCH_BUILD/bench/startup_probe" "$runs" "${programs[@]}" |
    tee "$BENCH_RESULTS/startup-parts.txt"
  echo
  echo "== Start-up by part: instructions to the first frame (callgrind) =="
  bench_xvfb bash "$VARTIK_ROOT/bench/startup_instructions.sh" "${programs[@]}" |
    tee "$BENCH_RESULTS/startup-parts-instructions.txt"
}

bench_interaction() {
  local rounds=${VARTIK_BENCH_ROUNDS:-1000}
  echo "== Interaction: click to changed window on the screen, $rounds rounds (interaction_bench) =="
  bench_xvfb "$BENCH_BUILD/bench/interaction_bench" "$rounds" |
    tee "$BENCH_RESULTS/interaction.txt"
}

# The Windows program under Wine against a bare window cross-built the same way, both from
# build-windows (scripts/windows.sh makes it), in a Wine prefix of the bench's own. The probe
# starts each through a script that replaces itself with Wine, so it measures the Windows
# process itself (not Wine's server, which every program shares).
bench_windows_startup() {
  local runs=${VARTIK_BENCH_STARTUP_RUNS:-21} windows="$VARTIK_ROOT/build-windows"
  echo "== Windows start-up under Wine: first frame, CPU time and peak memory (startup_probe) =="
  if [ ! -f "$windows/ui/vartik.exe" ] || [ ! -f "$windows/bench/vartik_floor.exe" ] ||
    [ ! -f "$windows/bench/vartik_startup_parts.exe" ]; then
    echo "skipped: no build-windows/ui/vartik.exe, bench/vartik_floor.exe and" \
      "bench/vartik_startup_parts.exe (run scripts/windows.sh)"
    return 0
  fi
  vartik_ensure_packages wine wine64 fonts-liberation fonts-liberation2
  local scratch
  scratch=$(mktemp -d)
  (
    # shellcheck source=tests/windows/wine_prefix.sh
    source "$VARTIK_ROOT/tests/windows/wine_prefix.sh"
    # The prefix is made on the display its programs will show on: Wine's services, started
    # with it, stay on the display they found, and fail without one.
    vartik_xvfb_pid=
    trap 'vartik_wine_prefix_end; [ -z "$vartik_xvfb_pid" ] || kill "$vartik_xvfb_pid"
      wait "$vartik_xvfb_pid" || true; rm -rf "$scratch"' EXIT
    vartik_xvfb_start 1024x768x24 "$scratch" -wr || return 1
    export XDG_RUNTIME_DIR="$BENCH_RESULTS/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    vartik_wine_prefix_new "$scratch/wine"
    local program
    for program in ui/vartik bench/vartik_floor bench/vartik_startup_parts; do
      printf '#!/bin/sh\nexec wine %q "$@"\n' "$windows/$program.exe" >"$scratch/${program#*/}"
      chmod +x "$scratch/${program#*/}"
    done
    "$BENCH_BUILD/bench/startup_probe" "$runs" floor 000000 "$scratch/vartik_floor" \
      vartik 0000ff "$scratch/vartik" | tee "$BENCH_RESULTS/windows-startup.txt"
    # The program's parts one at a time, as on Linux (bench_startup_parts).
    local parts="$scratch/vartik_startup_parts"
    echo
    echo "== Windows start-up by part under Wine (startup_probe) =="
    "$BENCH_BUILD/bench/startup_probe" "$runs" floor 000000 "$scratch/vartik_floor" \
      parts 000000 "$parts" +sheet 0000ff "$parts sheet" +fonts 0000ff "$parts fonts" \
      +icon 0000ff "$parts fonts icon" +accessibility 0000ff "$parts fonts icon accessibility" \
      +form 0000ff "$parts icon accessibility form" vartik 0000ff "$scratch/vartik" |
      tee "$BENCH_RESULTS/windows-startup-parts.txt"
  )
  echo "vartik.exe: $(stat -c %s "$windows/ui/vartik.exe") bytes as built," \
    "$(stat -c %s "$windows/package/vartik.exe") bytes stripped, as shipped"
}

# The web page in headless Chromium against a bare window's page built the same way, both from
# build-web (scripts/web.sh makes it): navigation to first frame, cold and warm, and the sizes
# that a browser downloads.
bench_web_startup() {
  local runs=${VARTIK_BENCH_WEB_RUNS:-7} web="$VARTIK_ROOT/build-web" file
  echo "== Web page: navigation to first frame in Chromium, and download sizes (web_first_frame.py) =="
  # The programs' files carry a hash of their content in their names.
  local programs=("$web"/bench/floor/vartik_floor.*.wasm "$web"/vartik/vartik.*.wasm)
  if [ ! -f "${programs[0]}" ] || [ ! -f "${programs[1]}" ]; then
    echo "skipped: no build-web/vartik/vartik.*.wasm and bench/floor/vartik_floor.*.wasm (run scripts/web.sh)"
    return 0
  fi
  vartik_ensure_packages chromium python3 brotli
  python3 "$VARTIK_ROOT/bench/web_first_frame.py" "$runs" \
    "floor=$web/bench/floor/vartik_floor.html" "vartik=$web/vartik/vartik.html" |
    tee "$BENCH_RESULTS/web-startup.txt"
  for file in "${programs[@]}" "${programs[1]%.wasm}.js"; do
    echo "$(basename "$file"): $(stat -c %s "$file") bytes, $(gzip -9 -n -c "$file" | wc -c) gzipped," \
      "$(brotli -q 11 -c "$file" | wc -c) with brotli"
  done
}

# Where the bytes of build-web's vartik.wasm go (bench/wasm_parts.py): the program linked again
# as build-web links it, with its functions' names kept and the linker's map written, each
# function and data segment credited to the library, Qt module or part of the drill it came from,
# and Qt's by the folder of its source (Debian's, unpacked into a scratch folder).
bench_web_parts() {
  local web="$VARTIK_ROOT/build-web"
  echo "== Web page: where the bytes of vartik.wasm go (wasm_parts.py) =="
  if [ ! -f "$web/build.ninja" ] || ! compgen -G "$web/vartik/vartik.*.wasm" >/dev/null; then
    echo "skipped: no build-web (run scripts/web.sh)"
    return 0
  fi
  vartik_ensure_packages python3-brotli dpkg-dev
  (
    source "$VARTIK_ROOT/scripts/web_qt.sh"
    local scratch link qt
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    qt=$(vartik_web_qt_prefix)
    export EMSDK="$qt/emsdk" EMSCRIPTEN=/usr/share/emscripten
    # The build's own link, with the names kept (emcc -v tells the linker's command line, to
    # run again with --Map: emcc 3.1.6 passes no --Map on).
    link=$(ninja -C "$web" -t commands ui/vartik-program/vartik.js | tail -n 1)
    link=${link/-o ui\/vartik-program\/vartik.js/--profiling-funcs -v -o $scratch\/vartik.js}
    (cd "$web" && eval "$link") >"$scratch/link.log" 2>&1 || {
      cat "$scratch/link.log" >&2
      return 1
    }
    link=$(grep -m 1 'wasm-ld' "$scratch/link.log")
    (cd "$web" && eval "${link/-o $scratch\/vartik.wasm/-o $scratch/linked.wasm --Map=$scratch/vartik.map}")
    vartik_qt_source "$scratch/qt" >/dev/null 2>&1 || {
      echo "Unpacking Qt's source failed" >&2
      return 1
    }
    /usr/bin/python3 -B "$VARTIK_ROOT/bench/wasm_parts.py" "$scratch/vartik.map" \
      "$scratch/linked.wasm" "$scratch/vartik.wasm" "$scratch/qt" | tee "$BENCH_RESULTS/web-parts.txt"
  )
}

# A pupil's first visit as Lighthouse measures it (bench/web_lighthouse.py): the page and the bare
# window's page from nginx with the build's compressed copies, on Lighthouse's mobile profile (a
# slow 4G line, a CPU four times slower) and its desktop one, the pages taking turns, and a
# repeat visit. Lighthouse is the bench's own (bench/package.json and its lock file), installed
# into the cache.
bench_web_lighthouse() {
  local runs=${VARTIK_BENCH_LIGHTHOUSE_RUNS:-5} web="$VARTIK_ROOT/build-web" tools
  echo "== Web page: a first visit as Lighthouse measures it, from nginx (web_lighthouse.py) =="
  if ! compgen -G "$web/vartik/vartik.*.wasm" >/dev/null ||
    ! compgen -G "$web/bench/floor/vartik_floor.*.wasm" >/dev/null; then
    echo "skipped: no build-web/vartik/vartik.*.wasm and bench/floor/vartik_floor.*.wasm (run scripts/web.sh)"
    return 0
  fi
  vartik_ensure_packages chromium nginx libnginx-mod-http-brotli-static
  tools=$(vartik_npm_install "$VARTIK_ROOT/bench" npm-bench)
  VARTIK_LIGHTHOUSE_REPORTS="$BENCH_RESULTS/lighthouse" /usr/bin/python3 \
    "$VARTIK_ROOT/bench/web_lighthouse.py" "$runs" "$tools/node_modules/lighthouse/cli/index.js" \
    "floor=$web/bench/floor/vartik_floor.html" "vartik=$web/vartik/vartik.html" |
    tee "$BENCH_RESULTS/web-lighthouse.txt"
}

# VARTIK_BENCH_SECTIONS, e.g. "bench_windows_startup", runs only those.
read -r -a BENCH_SECTIONS <<<"${VARTIK_BENCH_SECTIONS:-bench_core bench_startup bench_startup_parts bench_interaction bench_windows_startup bench_web_startup bench_web_parts bench_web_lighthouse}"

vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" libbenchmark-dev jq bsdextrautils \
  xvfb xauth pkg-config libxcb1-dev libxcb-damage0-dev valgrind xdotool imagemagick
vartik_build "$BENCH_BUILD" Release -DVARTIK_BUILD_BENCHMARKS=ON -DVARTIK_BUILD_TESTS=OFF
mkdir -p "$BENCH_RESULTS"
echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
for section in "${BENCH_SECTIONS[@]}"; do
  echo
  "$section"
done
