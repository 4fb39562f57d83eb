#pragma once
// Helpers for tests that drive real windows with real mouse messages.
#include <windows.h>

#include <string>

#include "controls/Form.h"
#include "controls/GraphicControl.h"

namespace omk::test {

inline LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// The centre of a control in its parent's client pixels.
inline LPARAM CentreOf(const TControl& c) {
  RECT r = c.PixelBounds();
  return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline void MoveTo(HWND hwnd, LPARAM pos) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, pos); }
inline void Press(HWND hwnd, LPARAM pos) {
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, pos);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, pos);
}
inline void Release(HWND hwnd, LPARAM pos) { SendMessageW(hwnd, WM_LBUTTONUP, 0, pos); }
inline void ClickAt(HWND hwnd, LPARAM pos) {
  Press(hwnd, pos);
  Release(hwnd, pos);
}

// Handles the messages that arrive within ms milliseconds.
inline void PumpAwhile(DWORD ms = 30) {
  const DWORD start = GetTickCount();
  do {
    ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < ms);
  ProcessMessages();
}

// Types a key on the real keyboard (SendInput: the system routes it to the
// foreground window's focus), with Shift held when shift, and handles what
// it brings.
inline void TypeKey(WORD vk, bool shift = false) {
  INPUT in[4] = {};
  UINT n = 0;
  auto key = [&](WORD k, bool up) {
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = k;
    in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++n;
  };
  if (shift) key(VK_SHIFT, false);
  key(vk, false);
  key(vk, true);
  if (shift) key(VK_SHIFT, true);
  SendInput(n, in, sizeof(INPUT));
  PumpAwhile();
}

// Brings form's window to the foreground, where the keyboard goes.
inline bool MakeForeground(TForm& form) {
  SetForegroundWindow(form.Handle());
  PumpAwhile();
  return GetForegroundWindow() == form.Handle() && GetActiveWindow() == form.Handle();
}

// The name of the control with the keyboard focus in form ("" for none).
inline std::string FocusedName(const TForm& form) {
  const TControl* c = form.FocusedControl();
  return c ? std::string(c->Name().begin(), c->Name().end()) : std::string();
}

}  // namespace omk::test
