#pragma once
// Pictures of real windows for tests and for review: a window's pixels as it
// paints them, a window laid over another as the screen shows them, and the
// review folder build/screenshots beside the staged program folder. Also a
// key typed as a user would.
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

#include "controls/Canvas32.h"
#include "controls/Form.h"
#include "controls/Picture.h"
#include "platform/tests/win/WinePath.h"

namespace omk::test {

// The window's pixels as it paints them now, opaque: its client area, or the
// whole window with whole.
inline Bitmap32 WindowPixels(HWND hwnd, bool whole = true) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  if (whole) {
    GetWindowRect(hwnd, &r);
  } else {
    GetClientRect(hwnd, &r);
  }
  TCanvas32 canvas;
  if (!canvas.SetSize(r.right - r.left, r.bottom - r.top)) return Bitmap32();
  HDC source = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
  if (!source) return Bitmap32();
  BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), source, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, source);
  Bitmap32 picture = canvas.Pixels();
  picture.SetAlpha(255);
  return picture;
}

// over laid on back where the screen shows them.
inline Bitmap32 OverWindow(HWND back, HWND over) {
  const Bitmap32 b = WindowPixels(back), o = WindowPixels(over);
  RECT rb{}, ro{};
  GetWindowRect(back, &rb);
  GetWindowRect(over, &ro);
  const int left = std::min(rb.left, ro.left), top = std::min(rb.top, ro.top);
  Bitmap32 both(std::max(rb.right, ro.right) - left, std::max(rb.bottom, ro.bottom) - top, ArgbOf(255, 0, 0, 0));
  both.CopyFrom(b, {0, 0, b.Width(), b.Height()}, rb.left - left, rb.top - top);
  both.CopyFrom(o, {0, 0, o.Width(), o.Height()}, ro.left - left, ro.top - top);
  return both;
}

inline size_t ColourCount(const Bitmap32& picture) {
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y));
  return colours.size();
}

// build/screenshots\<code>\<name>.png; false when it could not be written.
inline bool SaveScreenshot(const Bitmap32& picture, const std::wstring& code, const std::wstring& name) {
  const std::wstring stage = WinePath(OMK_STAGE_DIR_LINUX);
  const std::wstring root = stage.substr(0, stage.find_last_of(L'\\') + 1) + L"screenshots\\";
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW((root + code).c_str(), nullptr);
  return SavePng(picture, root + code + L"\\" + name + L".png");
}

// The key pressed and released through the system's input, for whatever
// loop runs (a menu's, inside its idle call).
inline void SendKeyInput(WORD key) {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// The same, then the messages it made handled.
inline void TapKey(WORD key) {
  SendKeyInput(key);
  ProcessMessages();
}

}  // namespace omk::test
