/*
 * Wraps system edit, check box and combo box windows as controls in our own control tree. The
 * constructor creates the child window on the parent's handle, tags the window with a property
 * that points back at the object, and subclasses it, so Subclass sees each message first. Subclass
 * forwards mouse moves to the parent, lets Intercept answer, names the window for screen readers,
 * and repaints the parent-drawn border when focus changes; it then lets the class run and calls
 * AfterMessage. The memo adds a sibling scroll bar that follows the edit's first visible line, and
 * the combo box keeps a list of values parallel to its items.
 */
#include "controls/NativeControl.h"

#include <commctrl.h>

#include <algorithm>

#include "controls/Canvas32.h"
#include "controls/Form.h"
#include "controls/NamedAccessible.h"
#include "controls/QuelScrollBar.h"
#include "controls/WinControl.h"
#include "platform/DiagnosticLog.h"

namespace omk {

namespace {
constexpr wchar_t kObjectProp[] = L"OmkNativeControl";
constexpr UINT_PTR kSubclassId = 0x4F4D4B;
}  // namespace

TNativeControl::TNativeControl(TWinControl* parent, std::wstring name, const wchar_t* className, DWORD style,
                               DWORD exStyle)
    : TControl(parent, std::move(name)) {
  // With no parent window no child window is made and hwnd_ stays null. Every method below checks
  // for that, so the control still exists without a window.
  if (!parent || !parent->Handle()) return;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  // The 10x10 size is only temporary: BoundsChanged at the end places the window from the
  // control's own bounds.
  hwnd_ = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 10, 10,
                          parent->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) return;
  // The property lets FromHandle find the object from the window alone. The subclass data hands
  // the same pointer straight to Subclass.
  SetPropW(hwnd_, kObjectProp, this);
  SetWindowSubclass(hwnd_, &TNativeControl::Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  parent->AddWindowTool(hwnd_);
  BoundsChanged();
}

// Tool, subclass and property are removed before DestroyWindow, so the messages sent during
// destruction no longer reach Subclass. After this, FromHandle finds no object for the window.
TNativeControl::~TNativeControl() {
  if (hwnd_) {
    if (Parent()) Parent()->RemoveWindowTool(hwnd_);
    RemoveWindowSubclass(hwnd_, &TNativeControl::Subclass, kSubclassId);
    RemovePropW(hwnd_, kObjectProp);
    DestroyWindow(hwnd_);
  }
}

TNativeControl* TNativeControl::FromHandle(HWND hwnd) {
  // GetPropW answers null for a window without the property, so foreign windows and windows whose
  // property was removed both give null.
  return hwnd ? static_cast<TNativeControl*>(GetPropW(hwnd, kObjectProp)) : nullptr;
}

void TNativeControl::BoundsChanged() {
  if (!hwnd_) return;
  RECT r = PixelBounds();
  int inset = Inset();
  // The font goes to the window before it is placed, because a combo box sizes itself to its font.
  // Example: bounds of 100x24 with an inset of 2 give a window at +2,+2 that is 96x20. A combo
  // box's WindowHeight then adds room for its list.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle(Dpi())), FALSE);
  SetWindowPos(hwnd_, nullptr, r.left + inset, r.top + inset, r.right - r.left - 2 * inset,
               WindowHeight(r.bottom - r.top - 2 * inset), SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TNativeControl::SetFont(const TFont& font) {
  Font = font;
  if (!hwnd_) return;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle(Dpi())), TRUE);
  // A combo box sizes its edit part to the font.
  BoundsChanged();
}

void TNativeControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void TNativeControl::SetEnabled(bool enabled) {
  TControl::SetEnabled(enabled);
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

void TNativeControl::Invalidate() {
  TControl::Invalidate();  // the border, drawn by the parent
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

std::wstring TNativeControl::Text() const {
  if (!hwnd_) return {};
  int length = GetWindowTextLengthW(hwnd_);
  // One extra character holds the terminator. The string is then cut to the count actually copied,
  // so a failed read (0) gives an empty string.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void TNativeControl::SetText(const std::wstring& text) {
  if (hwnd_) SetWindowTextW(hwnd_, text.c_str());
}

void TNativeControl::SetFocus() {
  if (hwnd_) FocusWindow(hwnd_);
}

bool TNativeControl::Focused() const { return hwnd_ && GetFocus() == hwnd_; }

void TNativeControl::PaintBorder(TCanvas32& canvas) const {
  // Nothing is drawn for check boxes, whose HasBorder is false, or for hidden controls.
  if (!HasBorder() || !Visible()) return;
  RECT r = PixelBounds();
  uint32_t c = ArgbOfColor(Focused() ? FocusBorderColor : BorderColor);
  Bitmap32& px = canvas.Pixels();
  // The whole bounds are filled with Color first, so the inset gap between the border and the
  // window matches the window's background. The four 1-pixel edges are drawn over that fill.
  px.FillRect({r.left, r.top, r.right, r.bottom}, ArgbOfColor(Color));
  px.FillRect({r.left, r.top, r.right, r.top + 1}, c);
  px.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  px.FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
  px.FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

HBRUSH TNativeControl::CtlColor(HDC dc) {
  // The brush is cached and only recreated when Color has changed since the last request. Without
  // the cache every WM_CTLCOLOR* answer, which comes on every paint, would make a new brush.
  if (!brush_ || brushColor_ != Color) {
    brush_.Reset(CreateSolidBrush(Color));
    brushColor_ = Color;
  }
  SetBkColor(dc, Color);
  SetTextColor(dc, Enabled() ? Font.Color : RGB(150, 154, 160));
  return static_cast<HBRUSH>(brush_.Get());
}

std::wstring TNativeControl::LabelText() const {
  const TForm* form = ParentForm();
  // The first control of the form whose LabelFor is this control gives the caption. With no form
  // or no such label the result is empty.
  for (TComponent* c : form ? form->Components() : std::vector<TComponent*>{}) {
    auto* label = dynamic_cast<TControl*>(c);
    if (label && label->LabelFor() == this) return label->Caption();
  }
  return {};
}

bool TNativeControl::AnswerAccessibleObject(WPARAM wParam, LPARAM lParam, LRESULT& result) const {
  // Only the client object is replaced, and only while a label names the control. Answering false
  // lets DefSubclassProc give the system's own object.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT || LabelText().empty()) return false;
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(hwnd_, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))) ||
      !standard)
    return false;
  // Asked again at each call, and through the window: the object may
  // outlive the control.
  const HWND hwnd = hwnd_;
  // Once the control's destructor has removed the property, FromHandle answers null and the name
  // falls back to empty, which is standard's own name.
  IAccessible* named = CreateNamedAccessible(standard, [hwnd] {
    const TNativeControl* control = FromHandle(hwnd);
    return control ? control->LabelText() : std::wstring();
  });
  // CreateNamedAccessible keeps its own reference of standard, so ours is dropped here.
  // LresultFromObject takes its own reference of named, so ours is dropped after the call.
  standard->Release();
  if (!named) return false;
  result = LresultFromObject(IID_IAccessible, wParam, named);
  named->Release();
  return true;
}

LRESULT CALLBACK TNativeControl::Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TNativeControl*>(data);
  try {
    LRESULT result = 0;
    // Mouse moves reach the parent before anything else, even when Intercept then answers the
    // message.
    if (self && msg == WM_MOUSEMOVE && self->Parent()) self->Parent()->MouseCameTo(hwnd, msg, wParam, lParam);
    // When Intercept answers, both the class and AfterMessage are skipped for that message.
    if (self && self->Intercept(msg, wParam, lParam, result)) return result;
    if (self && msg == WM_GETOBJECT && self->AnswerAccessibleObject(wParam, lParam, result)) return result;
    // Only the parent-drawn border is repainted; the window repaints its own focus look.
    if (self && (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)) self->TControl::Invalidate();
  } catch (...) {
    // Handlers never unwind into the system's code.
    LogCaughtException(L"control message " + std::to_wstring(msg));
  }
  // The class still handles the message when a handler above threw.
  LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
  try {
    // WM_NCDESTROY, the window's last message, gets no AfterMessage.
    if (self && msg != WM_NCDESTROY) self->AfterMessage(msg, wParam);
  } catch (...) {
    LogCaughtException(L"control message " + std::to_wstring(msg));
  }
  return result;
}

// Edits.

TQuelEdit::TQuelEdit(TWinControl* parent, std::wstring name)
    : TQuelEdit(parent, std::move(name), ES_AUTOHSCROLL | WS_TABSTOP) {}

// Lets the memo pass its multi-line styles in place of the single-line defaults.
TQuelEdit::TQuelEdit(TWinControl* parent, std::wstring name, DWORD style)
    : TNativeControl(parent, std::move(name), L"EDIT", style) {}

void TQuelEdit::SetPasswordChar(wchar_t c) {
  if (!Handle()) return;
  // The repaint makes text that is already shown redraw masked or plain.
  SendMessageW(Handle(), EM_SETPASSWORDCHAR, c, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TQuelEdit::SetMaxLength(int length) {
  // Negative lengths are clamped to 0, which the edit class takes as its default maximum rather
  // than as no text at all.
  if (Handle()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(length > 0 ? length : 0), 0);
}

void TQuelEdit::SetReadOnly(bool readOnly) {
  if (Handle()) SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void TQuelEdit::Command(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

TQuelMemo::TQuelMemo(TWinControl* parent, std::wstring name)
    : TQuelEdit(parent, std::move(name), ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP) {
  // Without a window no bar is made, so ScrollBar() answers null and the overrides skip the bar.
  if (!Handle()) return;
  // Owned by the memo, so the form's components do not list it.
  bar_ = std::make_unique<TQuelScrollBar>(parent, L"vbar", sbVertical, this);
  bar_->WheelTarget = Handle();
  bar_->OnScroll = [this](int line) {
    // EM_LINESCROLL takes a relative count. When the first line is 3 and the bar asks for 10, it
    // scrolls by 7. The edit may stop short at its end, so SyncScrollBar then moves the bar to
    // where the edit really is.
    auto first = static_cast<int>(SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(Handle(), EM_LINESCROLL, 0, line - first);
    SyncScrollBar();
  };
  // The base constructor placed the window while bar_ was still null, so it got the full width.
  // This second call narrows it to leave room for the bar.
  BoundsChanged();
}

TQuelMemo::~TQuelMemo() = default;

bool TQuelMemo::Intercept(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  // GetKeyState is negative while Ctrl is held. For a plain Tab the answer leaves out the want-tab
  // and want-all-keys codes, so dialog navigation takes the key.
  if (msg != WM_GETDLGCODE || wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0) return false;
  result = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
  return true;
}

void TQuelMemo::SetVisible(bool visible) {
  TQuelEdit::SetVisible(visible);
  if (bar_) bar_->SetVisible(visible);
}

void TQuelMemo::SetEnabled(bool enabled) {
  TQuelEdit::SetEnabled(enabled);
  if (bar_) bar_->SetEnabled(enabled);
}

void TQuelMemo::BoundsChanged() {
  TQuelEdit::BoundsChanged();
  if (!bar_ || !Handle()) return;
  // The bar sits inside the border at the right; the edit takes the rest.
  const int border = 2, width = 12;
  // In logical units, a memo at Left 10 with Width 200 and Height 80 puts the bar at x 196, at
  // Top+2, 12 wide and 76 high.
  bar_->SetBounds(Left() + Width() - border - width, Top() + border, width, std::max(0, Height() - 2 * border));
  RECT r = PixelBounds(), bar = bar_->PixelBounds();
  int inset = Inset();
  // The edit runs from its inset to the bar's left edge in pixels. The width is clamped at 0 so a
  // very narrow memo gets no negative size.
  SetWindowPos(Handle(), nullptr, r.left + inset, r.top + inset, std::max<LONG>(0, bar.left - r.left - inset),
               WindowHeight(r.bottom - r.top - 2 * inset), SWP_NOZORDER | SWP_NOACTIVATE);
  SyncScrollBar();
}

// Only messages that can change the first visible line or the line count lead to a resync. Mouse
// moves count only while the left button is held for a selection drag.
void TQuelMemo::AfterMessage(UINT msg, WPARAM wParam) {
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!(wParam & MK_LBUTTON)) return;
      break;
    case WM_KEYDOWN: case WM_CHAR: case WM_MOUSEWHEEL: case WM_SETTEXT: case WM_SIZE: case WM_SETFONT:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_TIMER: case WM_VSCROLL: case WM_PASTE: case WM_CUT:
    case WM_CLEAR: case WM_UNDO: case EM_REPLACESEL: case EM_SETSEL: case EM_SCROLL: case EM_LINESCROLL:
    case EM_SCROLLCARET: case EM_UNDO:
      break;
    default:
      return;
  }
  SyncScrollBar();
}

void TQuelMemo::SyncScrollBar() {
  // syncing_ stops a second sync from starting while one is in progress.
  if (!bar_ || !Handle() || syncing_) return;
  syncing_ = true;
  auto first = static_cast<int>(SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  auto count = static_cast<int>(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0));
  RECT text{};
  SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  int lineHeight = 0;
  // Line height is measured with the control's font selected in a window DC. The inner block ends
  // the selection before the DC is released.
  if (HDC dc = GetDC(Handle())) {
    {
      SelectedObject font(dc, Font.Handle(Dpi()));
      TEXTMETRICW tm{};
      if (GetTextMetricsW(dc, &tm)) lineHeight = tm.tmHeight;
    }
    ReleaseDC(Handle(), dc);
  }
  // Visible lines are the formatting rectangle's height divided by the line height, at least 1.
  // Example: 100 px with 16 px lines gives 6, and with 20 lines the last first line is 14.
  int visible = std::max(1, lineHeight > 0 ? static_cast<int>(text.bottom - text.top) / lineHeight : 1);
  bar_->Color = Color;
  bar_->SetParams(first, 0, std::max(0, count - visible), visible);
  syncing_ = false;
}

// Check boxes.

TQuelCheckBox::TQuelCheckBox(TWinControl* parent, std::wstring name)
    : TNativeControl(parent, std::move(name), L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP) {}

bool TQuelCheckBox::Checked() const { return Handle() && SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TQuelCheckBox::SetChecked(bool checked) {
  if (Handle()) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TQuelCheckBox::Command(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

HBRUSH TQuelCheckBox::CtlColor(HDC dc) {
  // On the parent's colour, as if transparent.
  if (Parent()) Color = Parent()->Color;
  return TNativeControl::CtlColor(dc);
}

// Combo boxes.

TQuelComboBox::TQuelComboBox(TWinControl* parent, std::wstring name)
    : TNativeControl(parent, std::move(name), L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP) {}

int TQuelComboBox::AddItem(const std::wstring& text, const std::wstring& value) {
  if (!Handle()) return -1;
  // The value is inserted at the index the combo box reports, which keeps values_ parallel to the
  // items. A negative result from CB_ADDSTRING stores nothing and answers -1. The clamp keeps the
  // insert in range if the two lists have drifted apart.
  auto index = static_cast<int>(SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  if (index < 0) return -1;
  values_.insert(values_.begin() + std::min<size_t>(static_cast<size_t>(index), values_.size()), value);
  return index;
}

void TQuelComboBox::Clear() {
  if (Handle()) SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  // values_ is cleared even when there is no window.
  values_.clear();
}

int TQuelComboBox::Count() const { return Handle() ? static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)) : 0; }

int TQuelComboBox::ItemIndex() const {
  if (!Handle()) return -1;
  auto index = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
  return index == CB_ERR ? -1 : index;
}

void TQuelComboBox::SetItemIndex(int index) {
  if (Handle()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::wstring TQuelComboBox::ItemText(int index) const {
  // The index is checked against Count first. The buffer has room for the terminator and is then
  // trimmed to the reported length.
  if (!Handle() || index < 0 || index >= Count()) return {};
  auto length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::wstring TQuelComboBox::ItemValue(int index) const {
  // Reads values_ alone, without the window. Items added without a value answer an empty string.
  return index >= 0 && static_cast<size_t>(index) < values_.size() ? values_[static_cast<size_t>(index)] : std::wstring();
}

void TQuelComboBox::Command(WORD code) {
  if (code == CBN_SELCHANGE && OnChange) OnChange();
}

}  // namespace omk
