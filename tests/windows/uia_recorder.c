// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// A stand-in for Windows' uiautomationcore.dll that records, instead of passing on, what a
// program hands to UI Automation: every event it raises, with its text and the element it
// comes from, and the element tree each time a window is asked for its root. Installed over
// the Wine prefix's own core (Wine's claims no client listens, and stepping into a Qt window's
// children through it hangs the program), it lets a test see what a screen reader would be
// handed. Only the functions Qt's Windows bridge looks up are here.
//
// The log, named by the environment variable VARTIK_UIA_LOG (a Windows path), is UTF-8, one
// line per record, fields separated by tabs; tabs and line breaks inside texts are written as
// \t and \n:
//   event   KIND  TEXT  CONTROLTYPE  NAME  DESCRIPTION  FOCUS
//   tree    ROOTNAME
//   node    DEPTH  CONTROLTYPE  NAME  DESCRIPTION  VALUE  FOCUS  SHOWN
// KIND is FocusChanged, Notification(KIND,PROCESSING), PropertyChanged(PROPERTY), or the name
// of another automation event; TEXT is the notification's text or the property's new value.
// FOCUS is "focus" or "-" (HasKeyboardFocus), SHOWN "shown" or "hidden" (IsOffscreen).

#define COBJMACROS
#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <uiautomation.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// What mingw-w64 10 leaves out: the Value pattern's interface, and the functions and enums of
// newer Windows that Qt resolves at run time (UiaRaiseNotificationEvent's two enums, whose
// values kNotificationKinds and kProcessings name in order).
typedef int NotificationKind;
typedef int NotificationProcessing;

typedef struct TValueProvider TValueProvider;
typedef struct TValueProviderVtbl {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(TValueProvider* self, REFIID riid, void** object);
  ULONG(STDMETHODCALLTYPE* AddRef)(TValueProvider* self);
  ULONG(STDMETHODCALLTYPE* Release)(TValueProvider* self);
  HRESULT(STDMETHODCALLTYPE* SetValue)(TValueProvider* self, LPCWSTR value);
  HRESULT(STDMETHODCALLTYPE* get_Value)(TValueProvider* self, BSTR* value);
  HRESULT(STDMETHODCALLTYPE* get_IsReadOnly)(TValueProvider* self, BOOL* readOnly);
} TValueProviderVtbl;
struct TValueProvider {
  const TValueProviderVtbl* lpVtbl;
};

enum {
  kValuePatternId = 10002,
  kControlTypeId = 30003,
  kNameId = 30005,
  kHasKeyboardFocusId = 30008,
  kIsOffscreenId = 30022,
  kFullDescriptionId = 30159,
  kDeepest = 12,  // a guard against a tree that loops
};

// An id of UI Automation's, and the name the log gives it.
typedef struct TName {
  int id;
  const char* name;
} TName;

static const TName kControlTypes[] = {
    {50000, "Button"}, {50002, "CheckBox"}, {50003, "ComboBox"},  {50004, "Edit"},
    {50006, "Image"},  {50007, "ListItem"}, {50008, "List"},      {50020, "Text"},
    {50025, "Custom"}, {50026, "Group"},    {50030, "Document"},  {50032, "Window"},
    {50033, "Pane"},   {50037, "TitleBar"}, {50038, "Separator"},
};

static const TName kEvents[] = {
    {20000, "ToolTipOpened"}, {20001, "ToolTipClosed"},   {20002, "StructureChanged"},
    {20003, "MenuOpened"},    {20005, "FocusChanged"},    {20006, "AsyncContentLoaded"},
    {20009, "Invoked"},       {20012, "ElementSelected"}, {20014, "TextSelectionChanged"},
    {20015, "TextChanged"},   {20016, "WindowOpened"},    {20017, "WindowClosed"},
    {20018, "MenuModeStart"}, {20019, "MenuModeEnd"},
};

static const TName kProperties[] = {
    {30005, "Name"},        {30045, "ValueValue"},      {30047, "RangeValueValue"},
    {30086, "ToggleState"}, {30159, "FullDescription"},
};

static const char* const kNotificationKinds[] = {"ItemAdded", "ItemRemoved", "ActionCompleted",
                                                 "ActionAborted", "Other"};
static const char* const kProcessings[] = {"ImportantAll", "ImportantMostRecent", "All",
                                           "MostRecent", "CurrentThenMostRecent"};

static CRITICAL_SECTION log_lock;
static IRawElementProviderSimple* root;  // the first window asked for, kept as the core does

// A growing line of the log.
typedef struct TLine {
  char text[16384];
  size_t length;
} TLine;

static void Append(TLine* line, const char* text) {
  for (; *text != '\0' && line->length + 3 < sizeof line->text; ++text) {
    line->text[line->length++] = *text;
  }
  line->text[line->length] = '\0';
}

// A field: a tab, then the text with tabs and line breaks spelt out.
static void AppendField(TLine* line, const char* text) {
  Append(line, "\t");
  for (; *text != '\0'; ++text) {
    char one[2] = {*text, '\0'};
    Append(line, *text == '\t' ? "\\t" : *text == '\n' ? "\\n" : *text == '\r' ? "\\r" : one);
  }
}

static void AppendWide(TLine* line, const wchar_t* text) {
  char utf8[8192] = "";
  if (text != NULL) {
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, (int)sizeof utf8, NULL, NULL);
    utf8[sizeof utf8 - 1] = '\0';
  }
  AppendField(line, utf8);
}

static void AppendFormat(TLine* line, const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  AppendField(line, text);
}

// The name that the table of COUNT names gives the id; for an id it does not name, UNKNOWN and
// the id in decimal, written into the buffer.
static const char* NameOf(const TName* table, size_t count, int id, const char* unknown,
                          char* buffer, size_t size) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].id == id) {
      return table[i].name;
    }
  }
  snprintf(buffer, size, "%s%d", unknown, id);
  return buffer;
}

// A VARIANT as text: strings as they are, numbers in decimal, booleans as true/false.
static void AppendVariant(TLine* line, const VARIANT* value) {
  switch (V_VT(value)) {
    case VT_BSTR:
      AppendWide(line, V_BSTR(value));
      break;
    case VT_I4:
      AppendFormat(line, "%ld", (long)V_I4(value));
      break;
    case VT_BOOL:
      AppendField(line, V_BOOL(value) != VARIANT_FALSE ? "true" : "false");
      break;
    default:
      AppendField(line, "");
      break;
  }
}

static void AppendProperty(TLine* line, IRawElementProviderSimple* element, PROPERTYID id) {
  VARIANT value;
  VariantInit(&value);
  if (element == NULL || FAILED(IRawElementProviderSimple_GetPropertyValue(element, id, &value))) {
    AppendField(line, "?");
    return;
  }
  if (id == kControlTypeId && V_VT(&value) == VT_I4) {
    char buffer[32];
    AppendField(line, NameOf(kControlTypes, ARRAYSIZE(kControlTypes), V_I4(&value), "ControlType",
                             buffer, sizeof buffer));
  } else if (id == kHasKeyboardFocusId) {
    AppendField(line, V_VT(&value) == VT_BOOL && V_BOOL(&value) != VARIANT_FALSE ? "focus" : "-");
  } else if (id == kIsOffscreenId) {
    AppendField(line,
                V_VT(&value) == VT_BOOL && V_BOOL(&value) != VARIANT_FALSE ? "hidden" : "shown");
  } else {
    AppendVariant(line, &value);
  }
  VariantClear(&value);
}

// What the Value pattern reports, or "-" where the element has none.
static void AppendValue(TLine* line, IRawElementProviderSimple* element) {
  IUnknown* pattern = NULL;
  if (FAILED(IRawElementProviderSimple_GetPatternProvider(element, kValuePatternId, &pattern)) ||
      pattern == NULL) {
    AppendField(line, "-");
    return;
  }
  TValueProvider* value = (TValueProvider*)pattern;  // the pattern's interface itself
  BSTR text = NULL;
  if (SUCCEEDED(value->lpVtbl->get_Value(value, &text))) {
    AppendWide(line, text);
    SysFreeString(text);
  } else {
    AppendField(line, "?");
  }
  IUnknown_Release(pattern);
}

static void WriteLine(TLine* line) {
  Append(line, "\n");
  wchar_t path[MAX_PATH];
  if (GetEnvironmentVariableW(L"VARTIK_UIA_LOG", path, MAX_PATH) == 0) {
    return;
  }
  EnterCriticalSection(&log_lock);
  // Opened for each line, so that a test reading the log meanwhile sees whole lines.
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, line->text, (DWORD)line->length, &written, NULL);
    CloseHandle(file);
  }
  LeaveCriticalSection(&log_lock);
}

// An event line: its kind and text, then the source element as it is at that moment.
static void RecordEvent(IRawElementProviderSimple* source, const char* kind, TLine* text) {
  TLine line = {.length = 0};
  Append(&line, "event");
  AppendField(&line, kind);
  Append(&line, text->text);  // the text field, tab included
  AppendProperty(&line, source, kControlTypeId);
  AppendProperty(&line, source, kNameId);
  AppendProperty(&line, source, kFullDescriptionId);
  AppendProperty(&line, source, kHasKeyboardFocusId);
  WriteLine(&line);
}

static void RecordNode(IRawElementProviderSimple* element, int depth) {
  TLine line = {.length = 0};
  Append(&line, "node");
  AppendFormat(&line, "%d", depth);
  AppendProperty(&line, element, kControlTypeId);
  AppendProperty(&line, element, kNameId);
  AppendProperty(&line, element, kFullDescriptionId);
  AppendValue(&line, element);
  AppendProperty(&line, element, kHasKeyboardFocusId);
  AppendProperty(&line, element, kIsOffscreenId);
  WriteLine(&line);
}

// The element and everything below it, depth first, in the order a client walks it.
static void RecordTree(IRawElementProviderFragment* fragment, int depth) {
  IRawElementProviderSimple* element = NULL;
  if (SUCCEEDED(IRawElementProviderFragment_QueryInterface(fragment, &IID_IRawElementProviderSimple,
                                                           (void**)&element))) {
    RecordNode(element, depth);
    IRawElementProviderSimple_Release(element);
  }
  if (depth >= kDeepest) {
    return;
  }
  IRawElementProviderFragment* child = NULL;
  IRawElementProviderFragment_Navigate(fragment, NavigateDirection_FirstChild, &child);
  while (child != NULL) {
    RecordTree(child, depth + 1);
    IRawElementProviderFragment* next = NULL;
    IRawElementProviderFragment_Navigate(child, NavigateDirection_NextSibling, &next);
    IRawElementProviderFragment_Release(child);
    child = next;
  }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    InitializeCriticalSection(&log_lock);
  }
  return TRUE;
}

// Someone listens, always: otherwise Qt raises nothing.
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening(void) { return TRUE; }

// A window's answer to WM_GETOBJECT. Asked for its UI Automation root, the tree below it is
// written to the log.
__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                IRawElementProviderSimple* el) {
  (void)hwnd;
  (void)wParam;
  if (el == NULL || (LONG)lParam != UiaRootObjectId) {
    return 0;
  }
  if (root == NULL) {
    root = el;
    IRawElementProviderSimple_AddRef(root);
  }
  TLine line = {.length = 0};
  Append(&line, "tree");
  VARIANT name;
  VariantInit(&name);
  if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(el, kNameId, &name))) {
    AppendVariant(&line, &name);
    VariantClear(&name);
  }
  WriteLine(&line);
  IRawElementProviderFragment* fragment = NULL;
  if (SUCCEEDED(IRawElementProviderSimple_QueryInterface(el, &IID_IRawElementProviderFragment,
                                                         (void**)&fragment))) {
    RecordTree(fragment, 0);
    IRawElementProviderFragment_Release(fragment);
  }
  return 0;
}

__declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** out) {
  (void)hwnd;
  if (out != NULL) {
    *out = NULL;
  }
  return E_NOTIMPL;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationEvent(IRawElementProviderSimple* source, EVENTID id) {
  char buffer[32];
  TLine text = {.length = 0};
  AppendField(&text, "");
  RecordEvent(source, NameOf(kEvents, ARRAYSIZE(kEvents), (int)id, "Event", buffer, sizeof buffer),
              &text);
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* source, PROPERTYID id,
                                           VARIANT oldValue, VARIANT newValue) {
  (void)oldValue;
  char buffer[32];
  char kind[64];
  snprintf(kind, sizeof kind, "PropertyChanged(%s)",
           NameOf(kProperties, ARRAYSIZE(kProperties), (int)id, "", buffer, sizeof buffer));
  TLine text = {.length = 0};
  AppendVariant(&text, &newValue);
  RecordEvent(source, kind, &text);
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* source, NotificationKind kind,
                              NotificationProcessing processing, BSTR displayString,
                              BSTR activityId) {
  (void)activityId;
  char name[96];
  snprintf(name, sizeof name, "Notification(%s,%s)",
           (unsigned)kind < 5 ? kNotificationKinds[kind] : "?",
           (unsigned)processing < 5 ? kProcessings[processing] : "?");
  TLine text = {.length = 0};
  AppendWide(&text, displayString);
  RecordEvent(source, name, &text);
  return S_OK;
}
