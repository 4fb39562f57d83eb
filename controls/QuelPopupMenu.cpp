/*
 * Holds the menu item tree and shows it as a system popup menu drawn by its owner. Popup creates a
 * hidden owner window once, builds a fresh HMENU from the visible items on each call while
 * numbering every leaf in a list, lets TrackPopupMenuEx return the chosen number, destroys the
 * menu and runs that item's Click. The owner window answers the system's measure and draw requests
 * by passing the item pointer stored in each entry to MeasureItem and DrawItem at the DPI chosen
 * in Popup. IsShortCut searches the same tree for a key combination and runs the match without
 * showing the menu.
 */
#include "controls/QuelPopupMenu.h"

#include <algorithm>

#include "controls/Canvas32.h"
#include "controls/Dpi.h"
#include "controls/Window.h"

namespace omk {

TMenuItem& TMenuItem::Add(std::wstring name, std::wstring caption) {
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

// Depth-first: an item is checked before its own children, and its whole subtree before the next
// sibling.
TMenuItem* TMenuItem::Find(const std::wstring& name) {
  for (auto& item : items_) {
    if (item->Name == name) return item.get();
    if (TMenuItem* found = item->Find(name)) return found;
  }
  return nullptr;
}

std::wstring TMenuItem::ShortCutText() const {
  if (!ShortCutKey) return {};
  std::wstring text;
  if (ShortCutShift & ssCtrl) text += L"Ctrl+";
  if (ShortCutShift & ssShift) text += L"Shift+";
  if (ShortCutShift & ssAlt) text += L"Alt+";
  // VK_F1 to VK_F24 are consecutive, so VK_F5 gives F5 (VK_F5 - VK_F1 + 1 = 5).
  if (ShortCutKey >= VK_F1 && ShortCutKey <= VK_F24) return text + L"F" + std::to_wstring(ShortCutKey - VK_F1 + 1);
  // Digit and letter virtual keys equal their characters, so 'S' with ssCtrl gives Ctrl+S.
  if ((ShortCutKey >= '0' && ShortCutKey <= '9') || (ShortCutKey >= 'A' && ShortCutKey <= 'Z'))
    return text + static_cast<wchar_t>(ShortCutKey);
  wchar_t name[64] = {};
  // Other keys get the keyboard layout's name for their scan code, which GetKeyNameTextW expects
  // in bits 16 to 23; when no name is found only the modifiers are returned.
  UINT scan = MapVirtualKeyW(ShortCutKey, MAPVK_VK_TO_VSC);
  if (GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 64) > 0) return text + name;
  return text;
}

void TMenuItem::Click() {
  // The mark flips before OnClick, so the handler sees the new state.
  if (AutoCheck) Checked = !Checked;
  if (OnClick) OnClick();
}

// The hidden window that owns the menu while it shows and draws its items.
class TQuelPopupMenu::OwnerWindow : public Window {
 public:
  explicit OwnerWindow(TQuelPopupMenu& menu) : menu_(menu) {
    // A zero-sized tool window that is never shown; it only owns the menu so the owner-draw and
    // idle messages reach this class.
    CreateHandle(WS_EX_TOOLWINDOW, WS_POPUP, L"", 0, 0, 0, 0, nullptr);
  }
  int dpi = kBaseDpi;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Only owner-drawn menu entries that carry an item pointer are handled here; anything else
        // falls through to the default handling.
        if (m->CtlType != ODT_MENU || !m->itemData) break;
        SIZE s = menu_.MeasureItem(*reinterpret_cast<TMenuItem*>(m->itemData), dpi);
        m->itemWidth = static_cast<UINT>(s.cx);
        m->itemHeight = static_cast<UINT>(s.cy);
        return TRUE;
      }
      case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (d->CtlType != ODT_MENU || !d->itemData) break;
        menu_.DrawItem(d->hDC, d->rcItem, *reinterpret_cast<TMenuItem*>(d->itemData), (d->itemState & ODS_SELECTED) != 0, dpi);
        return TRUE;
      }
      case WM_ENTERIDLE:
        // MSGF_MENU marks idle time inside a menu's own message loop.
        if (wParam == MSGF_MENU && menu_.OnIdle) menu_.OnIdle();
        return 0;
      default:
        break;
    }
    return Window::HandleMessage(msg, wParam, lParam);
  }

 private:
  TQuelPopupMenu& menu_;
};

TQuelPopupMenu::TQuelPopupMenu(TComponent* owner, std::wstring name) : TComponent(owner, std::move(name)) {
  // All fonts start dark grey; the disabled (2) and shortcut (3) fonts then get lighter greys.
  for (TFont& f : Fonts) f.Color = RGB(56, 56, 56);
  Fonts[2].Color = RGB(160, 164, 170);
  Fonts[3].Color = RGB(120, 124, 130);
}

TQuelPopupMenu::~TQuelPopupMenu() = default;

unsigned TQuelPopupMenu::ShiftStateNow() {
  unsigned s = 0;
  // A negative GetKeyState value means the key is down.
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

SIZE TQuelPopupMenu::MeasureItem(const TMenuItem& item, int dpi) const {
  // Separators are a fixed 60 by 9 at 96 DPI.
  if (item.IsSeparator()) return SIZE{ScaleToDpi(60, dpi), ScaleToDpi(9, dpi)};
  TCanvas32 measure;
  SIZE text = measure.TextExtent(item.Caption, Fonts[0].Handle(dpi));
  SIZE keys = measure.TextExtent(item.ShortCutText(), Fonts[3].Handle(dpi));
  // Example at 96 DPI: a caption 80 wide with no shortcut gives 28+80+16 = 124, raised to the 140
  // minimum; the height is 26 unless the text plus 8 is taller.
  int width = ScaleToDpi(28, dpi) + text.cx + (keys.cx ? ScaleToDpi(24, dpi) + keys.cx : 0) + ScaleToDpi(16, dpi);
  return SIZE{std::max(width, ScaleToDpi(140, dpi)), std::max<LONG>(ScaleToDpi(26, dpi), text.cy + ScaleToDpi(8, dpi))};
}

void TQuelPopupMenu::DrawItem(HDC dc, RECT rect, const TMenuItem& item, bool selected, int dpi) const {
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  TCanvas32 canvas;
  // Drawn into an offscreen canvas and copied to the menu's DC in one step; nothing is drawn when
  // the canvas cannot be made.
  if (!canvas.SetSize(w, h)) return;
  Bitmap32& px = canvas.Pixels();
  bool enabled = item.Enabled;
  // The selected background shows only on enabled items.
  px.Clear(ArgbOfColor(selected && enabled ? SelectedBackColor : BackColor));
  if (item.IsSeparator()) {
    int y = h / 2;
    px.FillRect({ScaleToDpi(8, dpi), y, w - ScaleToDpi(8, dpi), y + 1}, ArgbOfColor(SeparatorColor));
  } else {
    // Font precedence: disabled over selected, selected over checked, checked over normal.
    const TFont& font = !enabled ? Fonts[2] : selected ? Fonts[1] : item.Checked ? Fonts[4] : Fonts[0];
    if (item.Checked) {
      // The mark: a dot for radio items, a tick drawn with two strokes for check items.
      int cx = ScaleToDpi(14, dpi), cy = h / 2, r = ScaleToDpi(3, dpi);
      uint32_t c = ArgbOfColor(enabled ? RGB(0, 120, 212) : Fonts[2].Color);
      if (item.RadioItem) {
        // Radio dot: every pixel within r of the centre, r being 3 at 96 DPI.
        for (int y = -r; y <= r; ++y)
          for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) px.SetPixel(cx + x, cy + y, c);
      } else {
        // Each stroke of the tick is a run of small squares s thick, moving one pixel along every
        // two steps.
        int s = ScaleToDpi(1, dpi);
        for (int i = 0; i <= 2 * r; ++i) px.FillRect({cx - r - r / 2 + i / 2, cy + i / 2 - s, cx - r - r / 2 + i / 2 + s + 1, cy + i / 2 + s}, c);
        for (int i = 0; i <= 4 * r; ++i) px.FillRect({cx - r / 2 + i / 2, cy + r - i / 2 - s, cx - r / 2 + i / 2 + s + 1, cy + r - i / 2 + s}, c);
      }
    }
    // The caption starts 28 units from the left, leaving the mark's column free.
    RECT text{ScaleToDpi(28, dpi), 0, w - ScaleToDpi(8, dpi), h};
    canvas.DrawText(item.Caption, text, font.Handle(dpi), font.Color, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_HIDEPREFIX);
    std::wstring keys = item.ShortCutText();
    if (!keys.empty()) {
      const TFont& kf = enabled ? Fonts[3] : Fonts[2];
      canvas.DrawText(keys, RECT{0, 0, w - ScaleToDpi(12, dpi), h}, kf.Handle(dpi), kf.Color,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  canvas.CopyTo(dc, rect.left, rect.top);
}

HMENU TQuelPopupMenu::Build(const TMenuItem& parent, std::vector<TMenuItem*>& ids) const {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const auto& item : parent.Items()) {
    if (!item->Visible) continue;
    // Drawn by us, but with its text too: screen readers and the keys read it.
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_ID | MIIM_STRING;
    mi.fType = MFT_OWNERDRAW | (item->IsSeparator() ? MFT_SEPARATOR : 0) | (item->RadioItem ? MFT_RADIOCHECK : 0);
    mi.fState = (item->Enabled ? 0 : MFS_DISABLED) | (item->Checked ? MFS_CHECKED : 0);
    // The item pointer rides along as item data; the owner window casts it back in WM_MEASUREITEM
    // and WM_DRAWITEM, so items must outlive the shown menu.
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
    mi.dwTypeData = const_cast<wchar_t*>(item->Caption.c_str());
    mi.cch = static_cast<UINT>(item->Caption.size());
    if (!item->Items().empty()) {
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = Build(*item, ids);
    } else {
      // The id is the list's size after the push: the first leaf gets 1, so a zero from
      // TrackPopupMenuEx can mean nothing was chosen; submenus add their leaves to the same list.
      ids.push_back(item.get());
      mi.wID = static_cast<UINT>(ids.size());
    }
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &mi);
  }
  return menu;
}

bool TQuelPopupMenu::Popup(int x, int y, HWND owner, TPopupAlignment alignment) {
  // Only one menu at a time: a call while it is open returns false.
  if (open_) return false;
  if (!window_) window_ = std::make_unique<OwnerWindow>(*this);
  if (!window_->Handle()) return false;
  // The DPI is set before the menu is built and shown, since the measure and draw requests arrive
  // during TrackPopupMenuEx.
  window_->dpi = owner ? DpiOfWindow(owner) : DpiOfWindow(window_->Handle());
  std::vector<TMenuItem*> ids;
  HMENU menu = Build(Items, ids);
  if (!menu) return false;
  open_ = true;
  // The owner must be the foreground window for the menu to close when the user clicks elsewhere.
  SetForegroundWindow(window_->Handle());
  // The menu moves itself inside the work area when it would cross its edge;
  // a point outside it (a window partly off the screen) is brought in first.
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &mi)) {
    // The upper bound is kept at least at the lower one so clamp stays valid for an empty work
    // area.
    x = std::clamp<int>(x, mi.rcWork.left, std::max(mi.rcWork.left, mi.rcWork.right - 1));
    y = std::clamp<int>(y, mi.rcWork.top, std::max(mi.rcWork.top, mi.rcWork.bottom - 1));
  }
  UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_TOPALIGN | (alignment == paRight ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND; 0 means the
  // menu was dismissed.
  UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, flags, x, y, window_->Handle(), nullptr));
  // The empty message posted to the owner after the menu returns is the usual pairing with
  // SetForegroundWindow above, so the next popup shows and closes normally.
  PostMessageW(window_->Handle(), WM_NULL, 0, 0);
  DestroyMenu(menu);
  // open_ is cleared before Click, so an item's handler may open the menu again.
  open_ = false;
  if (chosen == 0 || chosen > ids.size()) return false;
  ids[chosen - 1]->Click();
  return true;
}

namespace {
// Hidden or disabled items are skipped together with their submenus; the shift state must match
// exactly, so Ctrl+Shift+S does not match an item set to Ctrl+S.
TMenuItem* FindShortCut(TMenuItem& parent, WORD key, unsigned shift) {
  for (auto& item : parent.Items()) {
    if (!item->Visible || !item->Enabled) continue;
    if (item->ShortCutKey == key && item->ShortCutShift == shift) return item.get();
    if (TMenuItem* found = FindShortCut(*item, key, shift)) return found;
  }
  return nullptr;
}
}  // namespace

bool TQuelPopupMenu::IsShortCut(WORD key, unsigned shift) {
  TMenuItem* item = FindShortCut(Items, key, shift);
  if (!item) return false;
  // An open menu is closed first, so the item's handler does not run while it shows.
  if (open_) EndMenu();
  item->Click();
  return true;
}

}  // namespace omk
