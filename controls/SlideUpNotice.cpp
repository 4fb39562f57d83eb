/*
 * Moves, shows and fades a top-level form using two timers. tmrslide lifts the form each tick
 * until it rests on the work area, then hands over to tmrclose. tmrclose first waits
 * kShowInterval, then switches itself to kFadeInterval and lowers the opacity each tick until it
 * hides the form. No phase is stored: State derives it from the form's visibility and the timers'
 * enabled state and interval. hovered_ and held_ keep tmrclose off while the mouse holds the
 * notice.
 */
#include "controls/SlideUpNotice.h"

#include "controls/Form.h"

namespace omk {

TSlideUpNotice::TSlideUpNotice(TForm& form, std::wstring name) : TComponent(&form, std::move(name)), form_(form) {
  tmrslide.OnTimer = [this] { tmrslideTimer(); };
  tmrclose.OnTimer = [this] { tmrcloseTimer(); };
}

RECT TSlideUpNotice::CurrentWorkArea() const {
  // A WorkArea callback, when set, replaces the primary monitor's work area.
  if (WorkArea) return WorkArea();
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

SIZE TSlideUpNotice::WindowSize() const {
  RECT r{};
  GetWindowRect(form_.Handle(), &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void TSlideUpNotice::MoveTo(int left, int top) {
  // HWND_TOPMOST on every move keeps the form above other topmost windows; its size is left
  // unchanged.
  SetWindowPos(form_.Handle(), HWND_TOPMOST, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void TSlideUpNotice::ApplyOpacity(int opacity) {
  // opacity_ is recorded even at 255, where layering is switched off instead of set.
  opacity_ = opacity;
  HWND hwnd = form_.Handle();
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  if (opacity >= 255) {
    if (style & WS_EX_LAYERED) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    return;
  }
  if (!(style & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(opacity), LWA_ALPHA);
}

void TSlideUpNotice::ShowInactive() {
  // As TForm::Show, but the window the user works in keeps the activation.
  form_.Loaded();
  form_.SetVisible(true);
  ShowWindow(form_.Handle(), SW_SHOWNOACTIVATE);
  // Above the other windows, also the topmost ones shown before it (a
  // hidden window keeps no place in that order everywhere).
  SetWindowPos(form_.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  UpdateWindow(form_.Handle());
  if (form_.OnShow) form_.OnShow();
}

void TSlideUpNotice::Start() {
  if (!form_.Handle()) return;
  // A visible form is not moved back; it only gets Refresh.
  if (State() != Phase::Hidden) {
    Refresh();
    return;
  }
  hovered_ = held_ = false;
  tmrclose.SetEnabled(false);
  tmrclose.SetInterval(kShowInterval);
  ApplyOpacity(255);
  const RECT work = CurrentWorkArea();
  const SIZE size = WindowSize();
  // The right edge sits RightMargin (scaled) left of the work area's, and the top sits one window
  // height below its bottom, so the form starts fully out of sight.
  MoveTo(work.right - form_.Scale(RightMargin) - size.cx, work.bottom + size.cy);
  ShowInactive();
  tmrslide.SetEnabled(true);
}

void TSlideUpNotice::Refresh() {
  if (State() == Phase::Hidden) {
    Start();
    return;
  }
  ApplyOpacity(255);
  tmrclose.SetEnabled(false);
  tmrclose.SetInterval(kShowInterval);
  // While the slide is still running nothing more is started, because its end calls StartShowing.
  if (!tmrslide.Enabled()) StartShowing();
}

void TSlideUpNotice::Stop() {
  tmrslide.SetEnabled(false);
  tmrclose.SetEnabled(false);
  tmrclose.SetInterval(kShowInterval);
  if (form_.Handle()) ApplyOpacity(255);
}

void TSlideUpNotice::StartShowing() {
  // The mouse over the window holds it; the minute starts once it has left.
  if (hovered_ || held_) return;
  tmrclose.SetInterval(kShowInterval);
  tmrclose.SetEnabled(true);
}

void TSlideUpNotice::tmrslideTimer() {
  RECT r{};
  GetWindowRect(form_.Handle(), &r);
  const RECT work = CurrentWorkArea();
  const int rest = work.bottom - (r.bottom - r.top);
  int top = r.top - form_.Scale(kSlideStep);
  // Example: with a work area bottom of 1040 and a height of 200, the form rests at top 840.
  // Starting at 1240 and moving 20 per tick at 96 DPI, it arrives on the 20th tick.
  if (top <= rest) {
    top = rest;
    tmrslide.SetEnabled(false);
  }
  MoveTo(r.left, top);
  if (!tmrslide.Enabled()) StartShowing();
}

void TSlideUpNotice::tmrcloseTimer() {
  // The first tick comes after the showing minute; switching the interval restarts the timer at
  // fade speed.
  if (tmrclose.Interval() != kFadeInterval) tmrclose.SetInterval(kFadeInterval);
  const int opacity = opacity_ - kFadeStep;
  // From 255 the ticks give 245, 235 ... 15. The 25th tick computes 5, which is not above
  // kLastOpacity, so the form is hidden.
  if (opacity > kLastOpacity) {
    ApplyOpacity(opacity);
    return;
  }
  tmrclose.SetEnabled(false);
  tmrclose.SetInterval(kShowInterval);
  ApplyOpacity(kLastOpacity);
  form_.Hide();
  ApplyOpacity(255);  // ready for the next showing
  if (OnFaded) OnFaded();
}

void TSlideUpNotice::MouseMoved() {
  if (State() == Phase::Hidden) return;
  hovered_ = true;
  if (HoldAfterHover) held_ = true;
  // The close timer is stopped and reset, so a running fade stops and the next StartShowing waits
  // a full minute again.
  tmrclose.SetEnabled(false);
  tmrclose.SetInterval(kShowInterval);
  if (opacity_ != 255) ApplyOpacity(255);
}

void TSlideUpNotice::MouseLeft() {
  if (!hovered_) return;
  hovered_ = false;
  if (State() == Phase::Hidden || tmrslide.Enabled()) return;
  StartShowing();
}

TSlideUpNotice::Phase TSlideUpNotice::State() const {
  if (!form_.Handle() || !IsWindowVisible(form_.Handle())) return Phase::Hidden;
  if (tmrslide.Enabled()) return Phase::Sliding;
  if (tmrclose.Enabled()) return tmrclose.Interval() == kFadeInterval ? Phase::Fading : Phase::Showing;
  // Visible with neither timer running: held by the mouse, or stopped by Stop.
  return Phase::Held;
}

}  // namespace omk
