#pragma once
// TQuelScrollBar: a skinned scroll bar with a window of its own, drawn from
// the skin pictures SCROLL_ARROWS, SCROLL_TRACK and SCROLL_THUMB (their
// twins above 96 DPI). The arrows step, a press on the track pages towards
// the mouse, the thumb is dragged; holding an arrow or the track repeats.
// The control it scrolls sets its range and position and hears the user's
// moves through OnScroll; wheel turns go to that control's window.
#include <windows.h>

#include <functional>

#include "controls/WinControl.h"

namespace omk {

enum TScrollBarKind { sbHorizontal, sbVertical };
// The parts of a bar, from its start (top or left) to its end.
enum class TScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

class TQuelScrollBar : public TWinControl {
 public:
  // Default size: 12 units thick.
  TQuelScrollBar(TWinControl* parent, std::wstring name, TScrollBarKind kind = sbVertical,
                 TComponent* owner = nullptr);
  ~TQuelScrollBar() override;
  ComponentKind Kind() const override { return ComponentKind::ScrollBar; }
  TScrollBarKind BarKind() const { return kind_; }

  // Positions run from min to max (the last position, where the end of the
  // content shows); pageSize is how much one page shows and sizes the thumb.
  // Position is kept within range. Repaints only on a change; never raises
  // OnScroll (the scrolled control calls this).
  void SetParams(int position, int min, int max, int pageSize);
  void SetPosition(int position) { SetParams(position, min_, max_, page_); }
  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int PageSize() const { return page_; }
  bool CanScroll() const { return max_ > min_ && Enabled(); }
  int SmallChange = 1;
  int LargeChange = 0;  // 0: the page size

  // The user moved the bar to a new position.
  std::function<void(int position)> OnScroll;
  // The window that gets the wheel turns the bar receives (the scrolled
  // control); null: the bar scrolls itself by three small changes a notch.
  HWND WheelTarget = nullptr;

  // A user's step (arrows, track), as if clicked: moves and raises OnScroll.
  void Step(TScrollPart part);
  // Arrow keys, Page Up/Down, Home and End; false for other keys, so a
  // scrolled control can hand its keys here.
  bool KeyDown(WPARAM key);

  // Geometry in client pixels; empty when the part is not shown.
  RECT PartRect(TScrollPart part) const;
  TScrollPart PartAt(POINT pt) const;
  TScrollPart HotPart() const { return hot_; }
  TScrollPart PressedPart() const { return pressed_; }

  AccessibleInfo AccessibleSelf() const override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PaintBackground(TCanvas32& canvas) override;

 private:
  struct Layout {
    int length = 0, thickness = 0, arrow = 0, thumbStart = 0, thumbLength = 0;  // along the bar
  };
  Layout Measure() const;
  RECT Across(int from, int to) const;  // a span along the bar as a client rectangle
  int Along(POINT pt) const { return kind_ == sbVertical ? pt.y : pt.x; }
  void MoveTo(int position);  // by the user
  void MouseDown(POINT pt);
  void MouseMove(POINT pt);
  void EndPress();
  void Repeat();
  void SetHot(TScrollPart part);

  TScrollBarKind kind_;
  int position_ = 0, min_ = 0, max_ = 0, page_ = 0;
  TScrollPart hot_ = TScrollPart::None;
  TScrollPart pressed_ = TScrollPart::None;
  int dragOffset_ = 0;
  POINT pressPoint_{};
  bool tracking_ = false;
  int wheelRest_ = 0;
};

}  // namespace omk
