#pragma once
// What a user gets of one item of a windowed control besides its pixels:
// the description a screen reader hears (through the window's client
// object, as a screen reader asks) and the hint shown over it (from the
// hint window's tool of that item).
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "platform/win/Handles.h"

namespace omk::test {

// The description of child number id of window's client object; "(none)"
// when it has none, "(no object)" when the window has no object.
inline std::wstring SpokenDescription(HWND window, long id) {
  ComPtr<IAccessible> object;
  if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(object.Put())) != S_OK)
    return L"(no object)";
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  BSTR text = nullptr;
  if (object->get_accDescription(child, &text) != S_OK || !text) return L"(none)";
  std::wstring spoken(text, SysStringLen(text));
  SysFreeString(text);
  return spoken;
}

// The text of tool id of window in the hint window tips, and its rectangle
// in rect; "(none)" when there is no such tool.
inline std::wstring ToolHint(HWND tips, HWND window, UINT_PTR id, RECT* rect = nullptr) {
  wchar_t text[1024] = L"";
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = window;
  ti.uId = id;
  ti.lpszText = text;
  if (!tips || !SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) return L"(none)";
  if (rect) *rect = ti.rect;
  ti.lpszText = text;
  SendMessageW(tips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
  return text;
}

}  // namespace omk::test
