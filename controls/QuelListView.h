#pragma once
// TQuelListView: an owner-drawn list of items, as tiles (picture above its
// caption) or as rows. It tracks the item under the mouse, keeps at most one
// item selected, scrolls with its skinned scroll bar (a TQuelScrollBar at
// its right edge, shown when the items do not fit), the wheel and the keys, and lets the window draw items itself (OnDrawItem). Screen
// readers see a list whose children are the items. With the keyboard focus
// the selected item is the focused one and wears the skin's focus mark (the
// whole list wears it while no item is selected). An item may wear a badge
// (the skin's TILE_BADGE at its top right corner) and carry a hint, shown
// when the mouse rests on it, and a description that screen readers read
// after its name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Font.h"
#include "controls/PictureList.h"
#include "controls/DpiPicture.h"
#include "controls/QuelScrollBar.h"
#include "controls/WinControl.h"
#include "platform/win/Handles.h"

namespace omk {

enum TViewStyle { vsIcon, vsReport };
enum TItemState : unsigned { isSelected = 1, isHot = 2, isPressed = 4 };

struct TListItem {
  std::wstring Caption;
  int ImageIndex = -1;
  void* Data = nullptr;
  bool Badge = false;
  std::wstring Hint{};
  std::wstring Description{};
};

class TQuelListView : public TWinControl {
 public:
  TQuelListView(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::ListView; }

  TViewStyle ViewStyle = vsIcon;
  // Tiles (96-DPI units): size, the gap around them, the caption's margin.
  int TileWidth = 200, TileHeight = 200, TileMargin = 12, TextMargin = 10;
  int RowHeight = 60;  // rows
  bool HotTrack = true;
  TPictureListRef Images;
  TFont Font, HotFont;
  COLORREF SelectedColor = RGB(229, 241, 251), HotColor = RGB(243, 248, 253);

  // Draws one item into canvas at rect (pixels); set handled to skip the default drawing.
  std::function<void(TCanvas32& canvas, const TListItem& item, int index, RECT rect, unsigned state, bool& handled)>
      OnDrawItem;
  // Drawn when the list has no items.
  std::function<void(TCanvas32& canvas, RECT client)> OnDrawEmpty;
  std::function<void(int index)> OnItemClick;
  std::function<void(int index)> OnSelect;

  int AddItem(TListItem item);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  const TListItem& Item(int index) const { return items_[static_cast<size_t>(index)]; }
  // Replaces the item at index (its badge, hint ...); ignored out of range.
  void SetItem(int index, TListItem item);
  // The hint window of the items' hints, one tool per item with a hint
  // (id: index + 1); null until an item has had a hint.
  HWND ItemHintHandle() const { return itemHints_.Get(); }
  int ItemIndex() const { return selected_; }
  void SetItemIndex(int index);
  int HotIndex() const { return hot_; }
  // The item's rectangle in client pixels at the present scroll position.
  RECT ItemRect(int index) const;
  int ItemAt(POINT pt) const;
  int ScrollPos() const { return scroll_; }
  // Scrolls to pos (pixels), kept within range.
  void SetScrollPos(int pos);
  int MaxScroll() const;
  bool ScrollBarVisible() const { return MaxScroll() > 0; }
  // The vertical scroll bar, a child window of the list.
  TQuelScrollBar& ScrollBar() { return *vbar_; }
  void ScrollIntoView(int index);

  AccessibleInfo AccessibleSelf() const override;
  int AccessibleCount() const override { return Count(); }
  AccessibleInfo AccessibleChild(int index) const override;
  int AccessibleChildAt(POINT pt) const override { return ItemAt(pt); }
  int AccessibleFocus() const override;
  void AccessibleDo(int index) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PaintBackground(TCanvas32& canvas) override;

 private:
  int Columns() const;
  int ContentHeight() const;
  int ScrollBarWidth() const { return vbar_->PixelWidth(); }
  int LineHeight() const;
  // Tells the scroll bar the range, page and position, and shows it when needed.
  void SyncScrollBar();
  void SetHot(int index);
  void DrawItemDefault(TCanvas32& canvas, const TListItem& item, RECT rect, unsigned state);
  void DrawBadge(TCanvas32& canvas, RECT rect) const;
  // Gives each item with a hint a tool at its present place.
  void SyncItemHints();
  LRESULT ItemHintNotify(NMHDR& header);
  void KeyDown(WPARAM key);

  std::vector<TListItem> items_;
  int selected_ = -1;
  int hot_ = -1;
  int pressed_ = -1;
  int scroll_ = 0;
  bool tracking_ = false;
  int wheelRest_ = 0;
  std::unique_ptr<TQuelScrollBar> vbar_;
  mutable DpiPicture badge_;  // loaded at the first badge drawn
  UniqueWindow itemHints_;
  int hintTools_ = 0;  // the tools' ids are 1..hintTools_
};

}  // namespace omk
