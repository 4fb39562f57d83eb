#pragma once
// TQuelAnimation: a lightweight animated picture that shows the frames of a
// picture list one after another (the fix page's working animation).
#include <memory>

#include "controls/GraphicControl.h"
#include "controls/PictureList.h"
#include "controls/Timer.h"

namespace omk {

class TQuelAnimation : public TQuelUIGraphicControl {
 public:
  TQuelAnimation(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Animation; }

  TPictureListRef Frames;
  int Interval = 80;  // milliseconds between frames
  bool Loop = true;
  bool Active() const { return timer_ && timer_->Enabled(); }
  void SetActive(bool active);
  int FrameIndex() const { return frame_; }
  void SetFrameIndex(int index);
  // One step, as the timer runs it.
  void Step();

 protected:
  void PaintContent(TCanvas32& buffer) override;

 private:
  std::unique_ptr<TTimer> timer_;
  int frame_ = 0;
};

}  // namespace omk
