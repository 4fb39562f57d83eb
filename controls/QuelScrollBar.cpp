/*
 * Implements a skinned scroll bar that holds a position, a range and a page size, measures its
 * arrows, track and thumb along its length, and turns mouse, key, wheel and timer messages into
 * position changes. Measure works out the geometry afresh from the client size and the range on
 * every call, and PartRect, PartAt and painting build on it. A press records pressed_ and
 * pressPoint_ and captures the mouse. Moves then drag the thumb or update the hot part, the repeat
 * timer steps arrows and track, and EndPress clears the press. User moves go through MoveTo, the
 * only method here that raises OnScroll.
 */
#include "controls/QuelScrollBar.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "controls/DpiPicture.h"
#include "controls/Skin.h"
#include "controls/SkinPicture.h"

namespace omk {

namespace {

constexpr int kThickness = 12;  // 96-DPI units
// Shortest thumb, in 96-DPI units and scaled before use; a track shorter than this shows no thumb
// at all.
constexpr int kMinThumb = 16;
// Id of the timer set on the bar's own window; it comes back as WM_TIMER with this wParam.
constexpr UINT_PTR kRepeatTimer = 1;
// Holding an arrow or the track: the first repeat waits, then it runs fast.
constexpr UINT kFirstRepeat = 350, kNextRepeat = 50;

// The skin's parts of one orientation, cut from their strips once (pictures
// are drawn for vertical bars and turned for horizontal ones).
struct ScrollSkin {
  DpiPicture arrows[8];  // start arrow in four states, then the end arrow
  Bitmap32 track[2][2];  // [normal, pressed][base, twin]
  Bitmap32 thumb[3][2];  // [normal, over, down][base, twin]
  // Split positions for the nine-part drawing, in the base picture's pixels.
  TQuelUIPadding trackSplit, thumbSplit;
};

// Each orientation's parts are cut once, on first use, and kept in function statics (index 1
// vertical, 0 horizontal).
const ScrollSkin& SkinOf(TScrollBarKind kind) {
  static ScrollSkin skins[2];
  static bool made[2] = {false, false};
  ScrollSkin& skin = skins[kind == sbVertical ? 1 : 0];
  if (made[kind == sbVertical ? 1 : 0]) return skin;
  made[kind == sbVertical ? 1 : 0] = true;
  // Strips are drawn for a vertical bar; a horizontal bar gets every part transposed.
  auto cut = [kind](const wchar_t* name, int count, int index, bool twin) {
    Bitmap32 p = CutState(twin ? LoadSkin2x(name) : LoadSkin(name), count, index);
    return kind == sbVertical ? p : Transposed(p);
  };
  for (int i = 0; i < 8; ++i)
    skin.arrows[i] = DpiPicture(cut(L"SCROLL_ARROWS", 8, i, false), cut(L"SCROLL_ARROWS", 8, i, true));
  for (int i = 0; i < 2; ++i)
    for (int t = 0; t < 2; ++t) skin.track[i][t] = cut(L"SCROLL_TRACK", 2, i, t == 1);
  for (int i = 0; i < 3; ++i)
    for (int t = 0; t < 2; ++t) skin.thumb[i][t] = cut(L"SCROLL_THUMB", 3, i, t == 1);
  skin.trackSplit = {4, 4, 8, 8};
  // The thumb's split is swapped for horizontal bars because its picture is transposed: {5, 6, 7,
  // 18} becomes {6, 5, 18, 7}. The track's split is symmetric and needs no swap.
  skin.thumbSplit = kind == sbVertical ? TQuelUIPadding{5, 6, 7, 18} : TQuelUIPadding{6, 5, 18, 7};
  return skin;
}

void DrawNine(Bitmap32& px, const Bitmap32 (&state)[2], const TQuelUIPadding& split, RECT r, int dpi) {
  // state holds the base picture and its twin; an empty result, such as for an empty rectangle
  // from Across, draws nothing.
  Bitmap32 picture = NineAtDpi(state[0], state[1], split, r.right - r.left, r.bottom - r.top, dpi);
  if (!picture.Empty()) px.Draw(picture, r.left, r.top);
}

}  // namespace

TQuelScrollBar::TQuelScrollBar(TWinControl* parent, std::wstring name, TScrollBarKind kind, TComponent* owner)
    : TWinControl(parent, std::move(name), owner), kind_(kind) {
  if (kind_ == sbVertical) SetSize(kThickness, 100);
  else SetSize(100, kThickness);
  CreateWindowed(0, WS_CHILD | WS_CLIPSIBLINGS);
}

TQuelScrollBar::~TQuelScrollBar() = default;

// Inputs are repaired rather than rejected: max is raised to min, a negative page becomes 0, and
// position is clamped into min..max.
void TQuelScrollBar::SetParams(int position, int min, int max, int pageSize) {
  max = std::max(max, min);
  pageSize = std::max(pageSize, 0);
  position = std::clamp(position, min, max);
  if (position == position_ && min == min_ && max == max_ && pageSize == page_) return;
  position_ = position;
  min_ = min;
  max_ = max;
  page_ = pageSize;
  Invalidate();
}

// Example: a client length of 200 and thickness of 12 at 96 DPI, with min 0, max 100, page 50 and
// position 50, gives arrow 12 and track 176. The thumb is 176*50/150 = 58 long and starts at 12 +
// (176-58)*50/100 = 71.
TQuelScrollBar::Layout TQuelScrollBar::Measure() const {
  Layout l;
  SIZE s = ClientPixelSize();
  l.length = kind_ == sbVertical ? s.cy : s.cx;
  l.thickness = kind_ == sbVertical ? s.cx : s.cy;
  if (l.length <= 0 || l.thickness <= 0) return Layout{};
  // On a bar shorter than two thicknesses the arrows share the length; with a length of 20 each
  // arrow is 10 and the track is 0.
  l.arrow = std::min(l.thickness, l.length / 2);
  int track = l.length - 2 * l.arrow;
  // With nothing to scroll or too short a track, thumbLength stays 0, and PartRect then reports no
  // thumb and no page parts.
  if (!CanScroll() || track < Scale(kMinThumb)) return l;
  // 64-bit arithmetic keeps the products from overflowing for wide int ranges. range is positive
  // here because CanScroll holds.
  long long range = static_cast<long long>(max_) - min_;
  long long total = range + page_;
  l.thumbLength = static_cast<int>(track * static_cast<long long>(page_) / total);
  l.thumbLength = std::clamp(l.thumbLength, Scale(kMinThumb), track);
  l.thumbStart = l.arrow + static_cast<int>((track - l.thumbLength) * (static_cast<long long>(position_) - min_) / range);
  return l;
}

RECT TQuelScrollBar::Across(int from, int to) const {
  if (to <= from) return RECT{};
  SIZE s = ClientPixelSize();
  return kind_ == sbVertical ? RECT{0, from, s.cx, to} : RECT{from, 0, to, s.cy};
}

RECT TQuelScrollBar::PartRect(TScrollPart part) const {
  Layout l = Measure();
  bool thumb = l.thumbLength > 0;
  switch (part) {
    case TScrollPart::LineUp: return Across(0, l.arrow);
    case TScrollPart::LineDown: return Across(l.length - l.arrow, l.length);
    case TScrollPart::Thumb: return thumb ? Across(l.thumbStart, l.thumbStart + l.thumbLength) : RECT{};
    case TScrollPart::PageUp: return thumb ? Across(l.arrow, l.thumbStart) : RECT{};
    case TScrollPart::PageDown: return thumb ? Across(l.thumbStart + l.thumbLength, l.length - l.arrow) : RECT{};
    default: return RECT{};
  }
}

// Parts do not overlap and empty rectangles contain no point, so at most one part matches.
TScrollPart TQuelScrollBar::PartAt(POINT pt) const {
  for (TScrollPart part : {TScrollPart::LineUp, TScrollPart::PageUp, TScrollPart::Thumb, TScrollPart::PageDown,
                           TScrollPart::LineDown}) {
    RECT r = PartRect(part);
    if (PtInRect(&r, pt)) return part;
  }
  return TScrollPart::None;
}

// Raises OnScroll only when the clamped position differs from the current one.
void TQuelScrollBar::MoveTo(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Invalidate();
  if (OnScroll) OnScroll(position_);
}

void TQuelScrollBar::Step(TScrollPart part) {
  if (!CanScroll()) return;
  // Without a LargeChange a page is the page size, and at least 1 so paging always moves.
  int page = LargeChange > 0 ? LargeChange : std::max(page_, 1);
  switch (part) {
    case TScrollPart::LineUp: MoveTo(position_ - SmallChange); break;
    case TScrollPart::LineDown: MoveTo(position_ + SmallChange); break;
    case TScrollPart::PageUp: MoveTo(position_ - page); break;
    case TScrollPart::PageDown: MoveTo(position_ + page); break;
    default: break;
  }
}

// Handled keys return true even when the bar cannot scroll, so they are consumed either way.
bool TQuelScrollBar::KeyDown(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_LEFT: Step(TScrollPart::LineUp); return true;
    case VK_DOWN:
    case VK_RIGHT: Step(TScrollPart::LineDown); return true;
    case VK_PRIOR: Step(TScrollPart::PageUp); return true;
    case VK_NEXT: Step(TScrollPart::PageDown); return true;
    case VK_HOME: if (CanScroll()) MoveTo(min_); return true;
    case VK_END: if (CanScroll()) MoveTo(max_); return true;
    default: return false;
  }
}

void TQuelScrollBar::SetHot(TScrollPart part) {
  if (part == hot_) return;
  hot_ = part;
  Invalidate();
}

// A press outside every part, or on a bar that cannot scroll, is ignored.
void TQuelScrollBar::MouseDown(POINT pt) {
  TScrollPart part = PartAt(pt);
  if (!CanScroll() || part == TScrollPart::None) return;
  pressed_ = part;
  pressPoint_ = pt;
  SetHot(part);
  SetCapture(Handle());
  if (part == TScrollPart::Thumb) {
    // The grab point's distance into the thumb; MouseMove subtracts it so that the same point
    // stays under the mouse.
    dragOffset_ = Along(pt) - Measure().thumbStart;
  } else {
    // The first step happens at once; the timer brings repeats after kFirstRepeat.
    Step(part);
    SetTimer(Handle(), kRepeatTimer, kFirstRepeat, nullptr);
  }
  Invalidate();
}

void TQuelScrollBar::MouseMove(POINT pt) {
  if (!tracking_) {
    // Asks for WM_MOUSELEAVE, once per entry; the leave handler resets tracking_.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
    tracking_ = TrackMouseEvent(&tme) != FALSE;
  }
  // Kept on every move, because Repeat and painting test whether the mouse is still on the pressed
  // part.
  pressPoint_ = pt;
  if (pressed_ != TScrollPart::Thumb) {
    SetHot(PartAt(pt));
    return;
  }
  Layout l = Measure();
  // span is the distance the thumb can travel; at 0 the thumb fills the track and cannot be
  // dragged.
  int span = l.length - 2 * l.arrow - l.thumbLength;
  if (span <= 0) return;
  long long offset = Along(pt) - dragOffset_ - l.arrow;
  long long range = static_cast<long long>(max_) - min_;
  // Rounded, so that the thumb follows the mouse exactly where it can.
  long long position = min_ + (offset * range * 2 + (offset >= 0 ? span : -span)) / (2LL * span);
  MoveTo(static_cast<int>(std::clamp<long long>(position, min_, max_)));
}

void TQuelScrollBar::Repeat() {
  if (pressed_ == TScrollPart::None || pressed_ == TScrollPart::Thumb) return;
  // Setting the same timer id again replaces the first 350 ms wait with the 50 ms repeat.
  SetTimer(Handle(), kRepeatTimer, kNextRepeat, nullptr);
  // Only while the mouse stays on the part: the track stops under the mouse.
  if (PartAt(pressPoint_) == pressed_) Step(pressed_);
}

void TQuelScrollBar::EndPress() {
  // The timer is killed even with no press, and only while a window exists.
  if (Handle()) KillTimer(Handle(), kRepeatTimer);
  if (pressed_ == TScrollPart::None) return;
  pressed_ = TScrollPart::None;
  Invalidate();
}

void TQuelScrollBar::PaintBackground(TCanvas32& canvas) {
  TWinControl::PaintBackground(canvas);
  const ScrollSkin& skin = SkinOf(kind_);
  Bitmap32& px = canvas.Pixels();
  int dpi = Dpi();
  Layout l = Measure();
  // The whole track is drawn normal first; a held page part is then overdrawn in the pressed state
  // only while the mouse is still on it.
  DrawNine(px, skin.track[0], skin.trackSplit, Across(l.arrow, l.length - l.arrow), dpi);
  for (TScrollPart page : {TScrollPart::PageUp, TScrollPart::PageDown})
    if (pressed_ == page && PartAt(pressPoint_) == page) DrawNine(px, skin.track[1], skin.trackSplit, PartRect(page), dpi);
  for (TScrollPart arrow : {TScrollPart::LineUp, TScrollPart::LineDown}) {
    // State 3 is disabled, 2 pressed with the mouse on it, 1 hot and 0 normal. The end arrow's
    // pictures follow at index 4.
    int state = !CanScroll() ? 3 : (pressed_ == arrow && hot_ == arrow) ? 2 : hot_ == arrow ? 1 : 0;
    RECT r = PartRect(arrow);
    skin.arrows[state + (arrow == TScrollPart::LineDown ? 4 : 0)].DrawInto(px, {r.left, r.top, r.right, r.bottom}, dpi);
  }
  if (l.thumbLength > 0) {
    int state = pressed_ == TScrollPart::Thumb ? 2 : hot_ == TScrollPart::Thumb ? 1 : 0;
    DrawNine(px, skin.thumb[state], skin.thumbSplit, PartRect(TScrollPart::Thumb), dpi);
  }
}

TWinControl::AccessibleInfo TQuelScrollBar::AccessibleSelf() const {
  AccessibleInfo info = TWinControl::AccessibleSelf();
  // As the system's scroll bars tell it: the orientation and how far along, in percent.
  info.name = kind_ == sbVertical ? L"Vertical" : L"Horizontal";
  info.role = ROLE_SYSTEM_SCROLLBAR;
  if (!CanScroll()) info.state |= STATE_SYSTEM_UNAVAILABLE;
  long long range = static_cast<long long>(max_) - min_;
  // Example: position 25 in 0..100 gives "25"; an empty range gives "0".
  info.value = std::to_wstring(range > 0 ? (static_cast<long long>(position_) - min_) * 100 / range : 0);
  return info;
}

LRESULT TQuelScrollBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only meaningful for the client mouse messages; other messages ignore pt.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick clicks on an arrow each step.
    case WM_LBUTTONDBLCLK:
      MouseDown(pt);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(pt);
      return 0;
    case WM_LBUTTONUP:
      EndPress();
      if (GetCapture() == Handle()) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window gaining capture; losing it to another window ends the press. When
      // the bar itself releases on button up, EndPress runs again and returns early.
      if (reinterpret_cast<HWND>(lParam) != Handle()) EndPress();
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      if (pressed_ == TScrollPart::None) SetHot(TScrollPart::None);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        Repeat();
        return 0;
      }
      break;
    case WM_MOUSEWHEEL: {
      if (WheelTarget && IsWindow(WheelTarget)) return SendMessageW(WheelTarget, msg, wParam, lParam);
      // Partial notches accumulate: two deltas of 60 make one step. Truncation keeps the
      // remainder's sign for reverse turns.
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
      int steps = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= steps * WHEEL_DELTA;
      // Turning away from the user (positive delta) moves towards min, three small changes a
      // notch.
      if (CanScroll()) MoveTo(position_ - steps * 3 * SmallChange);
      return 0;
    }
    case WM_KEYDOWN:
      if (KeyDown(wParam)) return 0;
      break;
    case WM_GETDLGCODE:
      // Keeps the dialog manager from taking the arrow keys for navigation.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      // The arrows' disabled pictures depend on the enabled state, so it repaints.
      Invalidate();
      return 0;
    default:
      break;
  }
  return TWinControl::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
