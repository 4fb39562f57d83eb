#pragma once
// TFrmCatch: the screen capture window. When shown it takes a picture of the
// whole virtual screen (every monitor) and covers the screen with it, frozen,
// always on top; the user drags a rectangle over it with the left button and
// the region under the rectangle, cut from the frozen picture, goes to the
// host. A host hides its own window before it shows this one, and gets it back
// when the capture ends (TCatchSettings).
//
// Everything is in physical pixels at any display scaling: the window is made
// and the screen read per-monitor DPI aware, whatever the program's awareness.
//
// Mouse: the left (or middle) button sets the corner where it goes down; the
// rectangle follows the pointer while the left button is held; releasing the
// left button delivers the region. Keyboard: the arrow keys move the pointer
// (by 10 pixels with Shift), Enter or Space starts the rectangle at the
// pointer and delivers it at the second press; Esc and Alt+F4 cancel.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/Bitmap32.h"
#include "controls/Canvas32.h"
#include "controls/Window.h"
#include "forum/CaptureRegion.h"

namespace omk {

// The mask laid over the rectangle's interior while dragging: one black pixel
// with alpha 26 of 255, stretched and blended.
const Bitmap32& CaptureMask();

// What differs between the programs that use the capture window.
struct TCatchSettings {
  Bitmap32 Mask = CaptureMask();
  // A right-button release cancels the capture (true), or wipes the rectangle
  // drawn so far and the capture goes on from the same corner (false).
  bool RightButtonCancels = false;
  // Gets the region cut out (empty after a click without a drag) while the
  // window still shows the frozen picture; window: the capture window, as the
  // owner of any dialog.
  std::function<void(const Bitmap32& region, HWND window)> OnRegion;
  // The capture has ended, delivered or cancelled, and the window is hidden.
  std::function<void()> OnEnd;
  // What screen readers announce: the window's purpose and its keys.
  std::wstring Title = L"Screen capture";
};

class TFrmCatch : public Window {
 public:
  // Made hidden, without an owner.
  explicit TFrmCatch(TCatchSettings settings);
  ~TFrmCatch() override;

  // Freezes the screen and shows the window over all of it, with the
  // keyboard. False when the picture or the window could not be made.
  bool Show();
  bool Showing() const { return showing_; }
  // Esc: hides the window and ends the capture without a region.
  void Cancel();

  // The frozen picture of the last showing (opaque) and the screen point of
  // its pixel (0, 0).
  const Bitmap32& ScreenPicture() const { return screen_.Pixels(); }
  POINT ScreenOrigin() const { return origin_; }
  // Whether the rectangle is drawn now.
  bool BandShown() const { return bandShown_; }
  TCatchSettings& Settings() { return settings_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  void StartRectangle(CapturePoint at);
  void MoveRectangle(CapturePoint to);
  // Paints the clean picture, delivers the region up to at and ends.
  void Finish(CapturePoint at);
  void End();
  void WipeRectangle();
  void InvalidateBand();
  void KeyDown(WPARAM key);
  CapturePoint CursorPoint() const;

  TCatchSettings settings_;
  TCanvas32 screen_;  // the frozen picture, which paints the window
  POINT origin_{};
  bool showing_ = false;
  bool anchorSet_ = false;     // a button went down since the showing
  bool keyboardDrag_ = false;  // Enter started a rectangle
  bool bandShown_ = false;
  bool ending_ = false;
  CapturePoint anchor_, pointer_;
};

}  // namespace omk
