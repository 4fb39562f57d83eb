/*
 * Plays the frames of a picture list, one per timer tick, centred in the control. SetActive
 * creates the timer on first use and switches it on or off. Each tick calls Step, which moves
 * frame_ on through SetFrameIndex, or stops the timer on the last frame when Loop is off.
 * PaintContent draws the current frame at the control's DPI.
 */
#include "controls/QuelAnimation.h"

namespace omk {

TQuelAnimation::TQuelAnimation(TWinControl* parent, std::wstring name) : TQuelUIGraphicControl(parent, std::move(name)) {
  SetTransparent(true);
  RepaintOnHover = false;
}

void TQuelAnimation::SetActive(bool active) {
  if (active == Active()) return;
  // The timer's callback captures this. Interval is read again on every activation, and a value of
  // zero or less runs as 1 ms.
  if (!timer_) {
    timer_ = std::make_unique<TTimer>(nullptr, L"", static_cast<UINT>(Interval > 0 ? Interval : 1));
    timer_->OnTimer = [this] { Step(); };
  }
  timer_->SetInterval(static_cast<UINT>(Interval > 0 ? Interval : 1));
  timer_->SetEnabled(active);
}

void TQuelAnimation::SetFrameIndex(int index) {
  int count = Frames ? Frames->Count() : 0;
  // Wraps any index into range, negatives included: index -1 with 5 frames gives ((-1 % 5) + 5) %
  // 5 = 4.
  frame_ = count > 0 ? ((index % count) + count) % count : 0;
  Repaint();
}

void TQuelAnimation::Step() {
  int count = Frames ? Frames->Count() : 0;
  if (count == 0) return;
  // Without Loop, the last frame (frame 4 of 5, say) stays shown and the timer stops.
  if (frame_ + 1 >= count && !Loop) {
    SetActive(false);
    return;
  }
  SetFrameIndex(frame_ + 1);
}

void TQuelAnimation::PaintContent(TCanvas32& buffer) {
  if (!Frames) return;
  const DpiPicture& picture = Frames->Sharp(frame_);
  if (picture.Empty()) return;
  int pw = Scale(picture.Width()), ph = Scale(picture.Height());
  int x = (buffer.Width() - pw) / 2, y = (buffer.Height() - ph) / 2;
  picture.DrawInto(buffer.Pixels(), {x, y, x + pw, y + ph}, Dpi());
}

}  // namespace omk
