#pragma once
// TQuelPopupMenu: a skinned popup menu. It is a system popup menu whose
// items it draws itself (fonts, colours, check and radio marks, shortcut
// text), so keyboard use, submenus and screen readers work as everywhere
// in Windows. Items may carry a shortcut that works while the menu is
// closed (IsShortCut, called from the program's message loop).
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Component.h"
#include "controls/Font.h"

namespace omk {

enum TShiftState : unsigned { ssShift = 1, ssCtrl = 2, ssAlt = 4 };

class TMenuItem {
 public:
  explicit TMenuItem(std::wstring name = {}, std::wstring caption = {}) : Name(std::move(name)), Caption(std::move(caption)) {}
  std::wstring Name;
  std::wstring Caption;  // "-" makes a separator
  WORD ShortCutKey = 0;  // a virtual key, 0 for none
  unsigned ShortCutShift = 0;
  bool Checked = false;
  bool RadioItem = false;  // the mark is a dot
  bool AutoCheck = false;  // a click toggles Checked before OnClick
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> OnClick;

  bool IsSeparator() const { return Caption == L"-"; }
  TMenuItem& Add(std::wstring name, std::wstring caption);
  TMenuItem* Find(const std::wstring& name);
  std::vector<std::unique_ptr<TMenuItem>>& Items() { return items_; }
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  void Clear() { items_.clear(); }
  // The shortcut as text ("F1", "Ctrl+S").
  std::wstring ShortCutText() const;
  // Runs the click: toggles the mark first when AutoCheck is set.
  void Click();

 private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TQuelPopupMenu : public TComponent {
 public:
  TQuelPopupMenu(TComponent* owner, std::wstring name);
  ~TQuelPopupMenu() override;
  ComponentKind Kind() const override { return ComponentKind::PopupMenu; }

  TMenuItem Items;
  // Fonts: normal, selected (under the mouse or keyboard), disabled, shortcut, checked.
  std::array<TFont, 5> Fonts;
  COLORREF BackColor = RGB(255, 255, 255);
  COLORREF SelectedBackColor = RGB(229, 241, 251);
  COLORREF SeparatorColor = RGB(222, 224, 228);

  // Which side of the menu the point gives: its left or its right edge.
  enum TPopupAlignment { paLeft, paRight };
  // Shows the menu at the screen point (pixels), kept on the work area of the
  // point's monitor, and runs the chosen item; false when nothing was chosen.
  bool Popup(int x, int y, HWND owner = nullptr, TPopupAlignment alignment = paLeft);
  bool IsOpen() const { return open_; }
  // Runs the first visible, enabled item whose shortcut is key with shift
  // (closing the menu when open). False when no item has that shortcut.
  bool IsShortCut(WORD key, unsigned shift);
  // The shift state of the keyboard now.
  static unsigned ShiftStateNow();
  // Item size and drawing, as the menu asks for them (for tests too).
  SIZE MeasureItem(const TMenuItem& item, int dpi) const;
  void DrawItem(HDC dc, RECT rect, const TMenuItem& item, bool selected, int dpi) const;
  // Called while the menu waits for the user (WM_ENTERIDLE).
  std::function<void()> OnIdle;

 private:
  class OwnerWindow;
  HMENU Build(const TMenuItem& parent, std::vector<TMenuItem*>& ids) const;
  std::unique_ptr<OwnerWindow> window_;
  bool open_ = false;
};

}  // namespace omk
