// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Asks each top-level window whose title is exactly one of the given ones for its UI
// Automation root, as a client does first (WM_GETOBJECT with UiaRootObjectId). Qt raises no
// automation event before a window has been asked once; under the recording core
// (uia_recorder.c) each ask also writes the window's tree to the log.
//
//   uia_poke.exe TITLE...
//
// Exits 0 when every title named a window, 1 otherwise.

#include <windows.h>

#include <shellapi.h>
#include <wchar.h>

enum { kUiaRootObjectId = -25, kAnswerWithin = 10000 };

typedef struct TSearch {
  const wchar_t* title;
  int found;
} TSearch;

static BOOL CALLBACK AskWindow(HWND window, LPARAM context) {
  TSearch* const search = (TSearch*)context;
  wchar_t title[256];
  // Titles compare exactly: the box is titled as the program file, "vartik", the window "Vartik".
  if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0 ||
      wcscmp(title, search->title) != 0) {
    return TRUE;
  }
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_GETOBJECT, 0, (LPARAM)kUiaRootObjectId, SMTO_BLOCK, kAnswerWithin,
                      &answer);
  search->found = 1;
  return TRUE;
}

int main(void) {
  int count = 0;
  wchar_t** const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == NULL || count < 2) {
    return 2;
  }
  int status = 0;
  for (int i = 1; i < count; ++i) {
    TSearch search = {arguments[i], 0};
    EnumWindows(AskWindow, (LPARAM)&search);
    if (!search.found) {
      status = 1;
    }
  }
  LocalFree(arguments);
  return status;
}
