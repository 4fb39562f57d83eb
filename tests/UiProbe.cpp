// What a screen reader finds in the product's windows, seen from another
// process, with where each element sits, so that a scripted user can find a
// control by its name and click it with the real mouse. For every visible
// top-level window whose title is exactly the given text it walks the
// accessible tree from the client object, as screen readers do, and writes
// one line per element: name, role, state (hex) and the centre of its
// location on the screen (x, y; -1 -1 when it has none), separated by tabs.
// UTF-8 on standard output.
//
//   ui_probe.exe <window title>
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/Handles.h"

namespace {

std::string Utf8(const std::wstring& text) {
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
  return bytes;
}

void PrintElement(IAccessible* acc, const VARIANT& id) {
  BSTR name = nullptr;
  std::wstring text;
  if (SUCCEEDED(acc->get_accName(id, &name)) && name) text.assign(name, SysStringLen(name));
  SysFreeString(name);
  for (wchar_t& c : text)
    if (c == L'\t' || c == L'\r' || c == L'\n') c = L' ';
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  long r = SUCCEEDED(acc->get_accRole(id, &role)) && role.vt == VT_I4 ? role.lVal : -1;
  long s = SUCCEEDED(acc->get_accState(id, &state)) && state.vt == VT_I4 ? state.lVal : 0;
  long left = 0, top = 0, width = 0, height = 0;
  long x = -1, y = -1;
  if (SUCCEEDED(acc->accLocation(&left, &top, &width, &height, id)) && width > 0 && height > 0) {
    x = left + width / 2;
    y = top + height / 2;
  }
  std::printf("%s\t%ld\t%lx\t%ld\t%ld\n", Utf8(text).c_str(), r, static_cast<unsigned long>(s), x, y);
}

void Walk(IAccessible* acc, int depth) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  PrintElement(acc, self);
  long count = 0;
  if (depth > 12 || FAILED(acc->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(acc, 0, count, children.data(), &got))) return;
  for (long i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<size_t>(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal) {
      omk::ComPtr<IAccessible> object;
      if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(object.Put()))))
        Walk(object.Get(), depth + 1);
    } else if (child.vt == VT_I4) {
      PrintElement(acc, child);
    }
    VariantClear(&child);
  }
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM title) {
  if (!IsWindowVisible(window)) return TRUE;
  wchar_t text[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
  if (std::wstring(text) != reinterpret_cast<const wchar_t*>(title)) return TRUE;
  omk::ComPtr<IAccessible> client;
  if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(client.Put())))) {
    Walk(client.Get(), 0);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  omk::ComInit com;
  EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(argv[1]));
  std::fflush(stdout);
  return 0;
}
