/*
 * A windowed list of items shown either as report rows or as a grid of tiles, with its own
 * vertical scroll bar. Every item position comes from ItemRect, which uses the view style, the
 * column count and the scroll offset scroll_. Painting, hit testing, scrolling into view, hint
 * rectangles and accessibility all depend on it. Any change to the items, the scroll position or
 * the size must be followed by SyncScrollBar, SyncItemHints and a repaint, as AddItem, Clear,
 * SetScrollPos and WM_SIZE do. Indices selected_, hot_ and pressed_ use -1 for none. Accessibility
 * child ids are index + 1, because id 0 stands for the list itself.
 */
#include "controls/QuelListView.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/QuelHint.h"
#include "controls/Skin.h"

namespace omk {

TQuelListView::TQuelListView(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name)) {
  Font.Color = RGB(13, 162, 231);
  HotFont.Color = RGB(0, 102, 204);
  HotFont.Style = fsUnderline;
  // The window must exist before the scroll bar is made, because the bar's WheelTarget needs the
  // list's handle.
  CreateWindowed(0, WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  // Owned by the list, so the form's components do not list it.
  vbar_ = std::make_unique<TQuelScrollBar>(this, L"vbar", sbVertical, this);
  vbar_->SetAlign(TAlign::alRight);
  vbar_->SetVisible(false);
  // Wheel messages over the bar go to the list, whose WM_MOUSEWHEEL handler scrolls by line
  // height.
  vbar_->WheelTarget = Handle();
  // Dragging the bar goes through SetScrollPos, which clamps the position and re-syncs the hints,
  // as every other scroll does.
  vbar_->OnScroll = [this](int position) { SetScrollPos(position); };
}

int TQuelListView::AddItem(TListItem item) {
  items_.push_back(std::move(item));
  SyncScrollBar();
  SyncItemHints();
  Invalidate();
  // Returns the new item's index, which is always the last one.
  return Count() - 1;
}

void TQuelListView::SetItem(int index, TListItem item) {
  // An out-of-range index is ignored silently.
  if (index < 0 || index >= Count()) return;
  TListItem& slot = items_[static_cast<size_t>(index)];
  const bool described = slot.Description != item.Description;
  slot = std::move(item);
  SyncItemHints();
  Invalidate();
  // A screen reader on the item reads the new description.
  if (described && Handle()) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Handle(), OBJID_CLIENT, index + 1);
}

void TQuelListView::Clear() {
  items_.clear();
  // All indices are reset because none of them would point at an item any more.
  selected_ = hot_ = pressed_ = -1;
  scroll_ = 0;
  SyncScrollBar();
  SyncItemHints();
  Invalidate();
}

void TQuelListView::SetItemIndex(int index) {
  // Any out-of-range index means no selection.
  if (index < -1 || index >= Count()) index = -1;
  if (index == selected_) return;
  selected_ = index;
  if (index >= 0) ScrollIntoView(index);
  Invalidate();
  // Selection and focus events are sent only while the list has keyboard focus. OnSelect fires
  // either way.
  if (GetFocus() == Handle()) {
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, index + 1);
    NotifyFocus();
  }
  if (OnSelect) OnSelect(index);
}

int TQuelListView::Columns() const {
  if (ViewStyle == vsReport) return 1;
  int width = ClientPixelSize().cx - ScrollBarWidth() - Scale(TileMargin);
  // Example at 96 DPI: with 480 units left after the scroll bar and the leading margin, and
  // TileWidth + TileMargin equal to 110, there are 4 columns. The max guards keep at least one
  // column and avoid a division by zero.
  return std::max(1, width / std::max(1, Scale(TileWidth + TileMargin)));
}

int TQuelListView::ContentHeight() const {
  if (items_.empty()) return 0;
  if (ViewStyle == vsReport) return Count() * Scale(RowHeight);
  // Rounds up: 10 items in 4 columns need 3 rows.
  int rows = (Count() + Columns() - 1) / Columns();
  return Scale(TileMargin) + rows * Scale(TileHeight + TileMargin);
}

int TQuelListView::MaxScroll() const { return std::max(0, ContentHeight() - static_cast<int>(ClientPixelSize().cy)); }

void TQuelListView::SetScrollPos(int pos) {
  // MaxScroll is never negative, so content shorter than the client always clamps to 0.
  pos = std::clamp(pos, 0, MaxScroll());
  if (pos != scroll_) {
    scroll_ = pos;
    SyncItemHints();
    Invalidate();
  }
  // Runs even when the position is unchanged, so the bar shows the clamped value after a resize.
  SyncScrollBar();
}

int TQuelListView::LineHeight() const {
  // In tile view one wheel or arrow step is a third of a tile row.
  return ViewStyle == vsReport ? Scale(RowHeight) : Scale(TileHeight + TileMargin) / 3;
}

void TQuelListView::SyncScrollBar() {
  if (!vbar_) return;
  vbar_->SmallChange = std::max(1, LineHeight());
  vbar_->SetParams(scroll_, 0, MaxScroll(), ClientPixelSize().cy);
  bool need = MaxScroll() > 0;
  // The bar appears only when the content is taller than the client area.
  if (vbar_->Visible() != need) vbar_->SetVisible(need);
}

RECT TQuelListView::ItemRect(int index) const {
  if (index < 0 || index >= Count()) return RECT{};
  if (ViewStyle == vsReport) {
    // Subtracting scroll_ gives client coordinates, so items above the view have negative tops.
    int top = index * Scale(RowHeight) - scroll_;
    // Report rows stop short of the scroll bar only while it is shown.
    return RECT{0, top, ClientPixelSize().cx - (ScrollBarVisible() ? ScrollBarWidth() : 0), top + Scale(RowHeight)};
  }
  int cols = Columns(), col = index % cols, row = index / cols;
  int left = Scale(TileMargin) + col * Scale(TileWidth + TileMargin);
  int top = Scale(TileMargin) + row * Scale(TileHeight + TileMargin) - scroll_;
  return RECT{left, top, left + Scale(TileWidth), top + Scale(TileHeight)};
}

int TQuelListView::ItemAt(POINT pt) const {
  for (int i = 0; i < Count(); ++i) {
    RECT r = ItemRect(i);
    // Scans every item and returns the first whose rectangle holds the point, or -1 over a gap or
    // empty space.
    if (PtInRect(&r, pt)) return i;
  }
  return -1;
}

void TQuelListView::ScrollIntoView(int index) {
  RECT r = ItemRect(index);
  int h = ClientPixelSize().cy;
  // In tile view the target is moved one margin further, so the tile does not touch the client
  // edge.
  if (r.top < 0) SetScrollPos(scroll_ + r.top - (ViewStyle == vsIcon ? Scale(TileMargin) : 0));
  else if (r.bottom > h) SetScrollPos(scroll_ + r.bottom - h + (ViewStyle == vsIcon ? Scale(TileMargin) : 0));
}

void TQuelListView::SetHot(int index) {
  // With HotTrack off the hot item always stays -1.
  if (!HotTrack) index = -1;
  if (index == hot_) return;
  hot_ = index;
  Invalidate();
}

void TQuelListView::PaintBackground(TCanvas32& canvas) {
  // the view style or sizes may have changed since the last layout, so the scroll bar is brought
  // up to date before painting.
  SyncScrollBar();  // the view style or sizes may have changed since
  TWinControl::PaintBackground(canvas);
  RECT client{0, 0, canvas.Width(), canvas.Height()};
  if (items_.empty()) {
    if (OnDrawEmpty) OnDrawEmpty(canvas, client);
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    RECT r = ItemRect(i);
    // Items wholly outside the buffer are skipped.
    if (r.bottom <= 0 || r.top >= canvas.Height()) continue;
    unsigned state = (i == selected_ ? unsigned(isSelected) : 0u) | (i == hot_ ? unsigned(isHot) : 0u) |
                     (i == pressed_ ? unsigned(isPressed) : 0u);
    bool handled = false;
    // OnDrawItem can paint the item itself and set handled to skip the default drawing.
    if (OnDrawItem) OnDrawItem(canvas, items_[static_cast<size_t>(i)], i, r, state, handled);
    if (!handled) DrawItemDefault(canvas, items_[static_cast<size_t>(i)], r, state);
    // The badge is drawn on top whether the item was custom- or default-drawn.
    if (items_[static_cast<size_t>(i)].Badge) DrawBadge(canvas, r);
  }
  const TForm* form = ParentForm();
  if (GetFocus() == Handle() && form && form->FocusCuesShown()) {
    // Around the selected item, or the whole list while none is selected.
    RECT r = selected_ >= 0 ? ItemRect(selected_) : client;
    canvas.Pixels().Draw(TQuelUIGraphicControl::FocusMark(r.right - r.left, r.bottom - r.top, Dpi()), r.left, r.top);
  }
}

void TQuelListView::DrawItemDefault(TCanvas32& canvas, const TListItem& item, RECT r, unsigned state) {
  Bitmap32& px = canvas.Pixels();
  // Selection wins over hover for the background fill.
  if (state & isSelected) px.FillRect({r.left, r.top, r.right, r.bottom}, ArgbOfColor(SelectedColor));
  else if (state & isHot) px.FillRect({r.left, r.top, r.right, r.bottom}, ArgbOfColor(HotColor));
  const TFont& font = (state & (isHot | isPressed)) ? HotFont : Font;
  // No image list, or a negative ImageIndex, means the item is drawn with no picture.
  const DpiPicture* picture = Images && item.ImageIndex >= 0 ? &Images->Sharp(item.ImageIndex) : nullptr;
  if (ViewStyle == vsIcon) {
    int textTop = r.top + Scale(TextMargin);
    if (picture && !picture->Empty()) {
      int pw = Scale(picture->Width()), ph = Scale(picture->Height());
      int x = r.left + (r.right - r.left - pw) / 2;
      picture->DrawInto(px, {x, r.top, x + pw, r.top + ph}, Dpi());
      // Tile text goes under the picture, which is centred at the tile's top.
      textTop = r.top + ph + Scale(TextMargin);
    }
    RECT text{r.left + Scale(TextMargin), textTop, r.right - Scale(TextMargin), r.bottom - Scale(TextMargin) / 2};
    canvas.DrawText(item.Caption, text, font.Handle(Dpi()), font.Color, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
  } else {
    int left = r.left + Scale(TextMargin);
    if (picture && !picture->Empty()) {
      int pw = Scale(picture->Width()), ph = Scale(picture->Height());
      int y = r.top + (r.bottom - r.top - ph) / 2;
      picture->DrawInto(px, {left, y, left + pw, y + ph}, Dpi());
      // In a report row the picture sits at the left, vertically centred, and the text follows it.
      left += pw + Scale(TextMargin);
    }
    RECT text{left, r.top, r.right - Scale(TextMargin), r.bottom};
    canvas.DrawText(item.Caption, text, font.Handle(Dpi()), font.Color, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
}

void TQuelListView::DrawBadge(TCanvas32& canvas, RECT r) const {
  // Loaded once and cached; a missing skin leaves it empty, so it is looked up again on the next
  // call and nothing is drawn.
  if (badge_.Empty()) badge_ = DpiPicture(LoadSkin(L"TILE_BADGE"), LoadSkin2x(L"TILE_BADGE"));
  if (badge_.Empty()) return;
  // Over the tile picture's top right corner; at the right end of a row.
  const int w = Scale(badge_.Width()), h = Scale(badge_.Height()), inset = Scale(6);
  const int left = r.right - inset - w;
  const int top = ViewStyle == vsIcon ? r.top + inset : r.top + (r.bottom - r.top - h) / 2;
  badge_.DrawInto(canvas.Pixels(), {left, top, left + w, top + h}, Dpi());
}

void TQuelListView::SyncItemHints() {
  const bool anyHint =
      std::any_of(items_.begin(), items_.end(), [](const TListItem& item) { return !item.Hint.empty(); });
  // No hint window is made until some item has a hint and the list has a window; once it exists it
  // is always kept in sync.
  if (!itemHints_ && (!anyHint || !Handle())) return;
  if (!itemHints_) itemHints_.Reset(CreateHintWindow(Handle(), Dpi()));
  if (!itemHints_) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = Handle();
  // Removes every tool the previous sync added, by id 1 to hintTools_, before adding them again
  // with the current rectangles.
  for (int id = 1; id <= hintTools_; ++id) {
    ti.uId = static_cast<UINT_PTR>(id);
    SendMessageW(itemHints_.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // Records how many ids to delete on the next sync; ids of items without a hint are deleted
  // harmlessly.
  hintTools_ = Count();
  // TTF_SUBCLASS lets the tooltip watch the list's mouse messages itself.
  ti.uFlags = TTF_SUBCLASS;
  for (int i = 0; i < Count(); ++i) {
    const std::wstring& hint = items_[static_cast<size_t>(i)].Hint;
    if (hint.empty()) continue;
    ti.uId = static_cast<UINT_PTR>(i + 1);
    // Rectangles change with scrolling and resizing, which is why SetScrollPos and WM_SIZE call
    // this.
    ti.rect = ItemRect(i);
    ti.lpszText = const_cast<wchar_t*>(hint.c_str());
    SendMessageW(itemHints_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  PrepareHintWindow(itemHints_.Get(), Dpi());
}

LRESULT TQuelListView::ItemHintNotify(NMHDR& header) {
  if (header.code != NM_CUSTOMDRAW) return 0;
  // The hint of the item under the mouse, drawn as every hint of the program.
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  std::wstring text;
  if (SendMessageW(itemHints_.Get(), TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) {
    const int index = static_cast<int>(ti.uId) - 1;
    // The tool id is the item index + 1; with no current tool the text stays empty.
    if (index >= 0 && index < Count()) text = items_[static_cast<size_t>(index)].Hint;
  }
  return DrawHintWindow(*reinterpret_cast<NMTTCUSTOMDRAW*>(&header), text, Dpi());
}

void TQuelListView::KeyDown(WPARAM key) {
  if (items_.empty()) return;
  int cols = Columns(), i = selected_;
  switch (key) {
    // Up and down move by one grid row (one item in report view, where Columns is 1), clamped to
    // the ends. Example: with 4 columns, item 5 goes down to 9 or up to 1. With no selection, up
    // and down both select item 0.
    case VK_DOWN: i = i < 0 ? 0 : std::min(Count() - 1, i + cols); break;
    case VK_UP: i = i < 0 ? 0 : std::max(0, i - cols); break;
    // From no selection (-1), right and left both land on item 0.
    case VK_RIGHT: i = std::min(Count() - 1, i + 1); break;
    case VK_LEFT: i = std::max(0, i - 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = Count() - 1; break;
    case VK_RETURN:
    case VK_SPACE:
      if (selected_ >= 0 && OnItemClick) OnItemClick(selected_);
      return;
    default:
      // Paging and the rest scroll, as the scroll bar does.
      vbar_->KeyDown(key);
      return;
  }
  SetItemIndex(i);
}

TWinControl::AccessibleInfo TQuelListView::AccessibleSelf() const {
  AccessibleInfo info = TWinControl::AccessibleSelf();
  info.role = ROLE_SYSTEM_LIST;
  // FOCUSED is added only while the list's window has keyboard focus.
  info.state |= STATE_SYSTEM_FOCUSABLE | (GetFocus() == Handle() ? STATE_SYSTEM_FOCUSED : 0);
  return info;
}

TWinControl::AccessibleInfo TQuelListView::AccessibleChild(int index) const {
  AccessibleInfo info;
  if (index < 0 || index >= Count()) return info;
  info.name = items_[static_cast<size_t>(index)].Caption;
  // pictures without a caption are given their 1-based number as their name.
  if (info.name.empty()) info.name = std::to_wstring(index + 1);  // pictures without a caption: their number
  info.role = ROLE_SYSTEM_LISTITEM;
  info.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
  if (index == selected_) info.state |= STATE_SYSTEM_SELECTED | (GetFocus() == Handle() ? STATE_SYSTEM_FOCUSED : 0);
  if (index == hot_) info.state |= STATE_SYSTEM_HOTTRACKED;
  RECT r = ItemRect(index);
  SIZE s = ClientPixelSize();
  // Scrolled out of view is offscreen, not invisible: the item is there.
  if (r.bottom <= 0 || r.top >= s.cy) info.state |= STATE_SYSTEM_OFFSCREEN;
  info.rect = r;
  info.action = L"Click";
  info.description = items_[static_cast<size_t>(index)].Description;
  return info;
}

int TQuelListView::AccessibleFocus() const {
  // Returns -2 while the list lacks focus, which callers can tell apart from -1, meaning focused
  // with nothing selected.
  if (GetFocus() != Handle()) return -2;
  return selected_;
}

void TQuelListView::AccessibleDo(int index) {
  if (index < 0 || index >= Count()) return;
  SetItemIndex(index);
  // Acts like a mouse click: it selects the item, then reports the click.
  if (OnItemClick) OnItemClick(index);
}

LRESULT TQuelListView::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Coordinates are decoded for every message but are used only by the mouse messages.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!tracking_) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
        // A leave notification is asked for once per entry, so WM_MOUSELEAVE can clear the hot
        // item.
        tracking_ = TrackMouseEvent(&tme) != FALSE;
      }
      SetHot(ItemAt(pt));
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      SetHot(-1);
      return 0;
    case WM_LBUTTONDOWN: {
      ::SetFocus(Handle());
      pressed_ = ItemAt(pt);
      // Capture makes sure the button release arrives even outside the window.
      if (pressed_ >= 0) SetCapture(Handle());
      Invalidate();
      return 0;
    }
    case WM_LBUTTONUP: {
      // Read before releasing the capture, whose message forgets the press.
      int was = pressed_;
      pressed_ = -1;
      if (GetCapture() == Handle()) ReleaseCapture();
      Invalidate();
      // A click counts only when the button is released over the same item it was pressed on.
      if (was >= 0 && ItemAt(pt) == was) {
        SetItemIndex(was);
        if (OnItemClick) OnItemClick(was);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture, so a pending press is dropped without a click.
      if (pressed_ >= 0) {
        pressed_ = -1;
        Invalidate();
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // Partial deltas from fine wheels build up until a full notch: two deltas of 60 make one
      // step. A positive delta scrolls up.
      wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
      int steps = wheelRest_ / WHEEL_DELTA;
      wheelRest_ -= steps * WHEEL_DELTA;
      SetScrollPos(scroll_ - steps * LineHeight());
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(wParam);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass arrow keys to the list instead of using them to move the
      // focus.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      Invalidate();
      NotifyFocus();
      return 0;
    case WM_KILLFOCUS:
      Invalidate();
      return 0;
    case WM_SIZE:
      TWinControl::HandleMessage(msg, wParam, lParam);  // places the scroll bar
      // Re-clamps the scroll for the new height and re-syncs the hint rectangles for the new
      // layout.
      SetScrollPos(scroll_);
      SyncItemHints();
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Only custom-draw notifications from its own hint window are handled here; everything else
      // goes to the base class.
      if (header && itemHints_ && header->hwndFrom == itemHints_.Get()) return ItemHintNotify(*header);
      break;
    }
    default:
      break;
  }
  return TWinControl::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
