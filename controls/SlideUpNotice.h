#pragma once
// How a notice window comes and goes at the bottom right of the screen: it is
// placed out of sight below the work area, shown topmost without taking the
// activation from the window the user works in, slides up 20 pixels every
// 50 ms until its bottom rests on the work area's, 10 left of its right edge,
// stays a minute and then fades out (10 less opacity every 33 ms, from 255
// to 5) and is hidden. The mouse over the window stops the fade and brings
// back full opacity; when the mouse leaves, the minute starts again, or, with
// HoldAfterHover, the window stays until it is closed.
//
// The unit drives a top-level form it does not own; the form tells it about
// the mouse (MouseMoved, MouseLeft) from its own messages.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/Component.h"
#include "controls/Timer.h"

namespace omk {

class TForm;

class TSlideUpNotice : public TComponent {
 public:
  static constexpr int kSlideStep = 20;  // 96-DPI units per slide tick
  static constexpr UINT kSlideInterval = 50;
  static constexpr UINT kShowInterval = 60000;  // in full view before the fade
  static constexpr UINT kFadeInterval = 33;
  static constexpr int kFadeStep = 10;
  static constexpr int kLastOpacity = 5;

  enum class Phase { Hidden, Sliding, Showing, Held, Fading };

  // form: the top-level form to move; it becomes this unit's owner.
  TSlideUpNotice(TForm& form, std::wstring name);

  // The work area the window slides into, in pixels; default: the primary
  // monitor's.
  std::function<RECT()> WorkArea;
  // Room between the window's right edge and the work area's, in 96-DPI units.
  int RightMargin = 10;
  // After the mouse has been over the window, it stays until closed.
  bool HoldAfterHover = false;
  // Runs once the fade has ended, after the form was hidden.
  std::function<void()> OnFaded;

  // Places the form below the work area, shows it without activation and
  // starts the slide; a form already on its way or shown starts over as Refresh.
  void Start();
  // The notice's content changed: full opacity, and the minute starts again
  // (unless the mouse holds it); a slide goes on.
  void Refresh();
  // Both timers off and full opacity; the form stays as it is.
  void Stop();
  void MouseMoved();
  void MouseLeft();

  Phase State() const;
  int Opacity() const { return opacity_; }

  TTimer tmrslide{this, L"tmrslide", kSlideInterval};
  TTimer tmrclose{this, L"tmrclose", kShowInterval};
  void tmrslideTimer();
  void tmrcloseTimer();

 private:
  RECT CurrentWorkArea() const;
  SIZE WindowSize() const;
  void MoveTo(int left, int top);
  // Opacity 255 with blending off, or the given opacity with blending on.
  void ApplyOpacity(int opacity);
  void StartShowing();
  void ShowInactive();

  TForm& form_;
  int opacity_ = 255;
  bool hovered_ = false;
  bool held_ = false;  // HoldAfterHover and the mouse has been over it
};

}  // namespace omk
