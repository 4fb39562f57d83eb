#pragma once
// Helpers for tests that drive real windows with real mouse messages.
#include <windows.h>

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

}  // namespace omk::test
