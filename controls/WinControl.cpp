/*
 * Implements a windowed control that hosts lightweight graphic children, which have no windows of
 * their own, next to native child windows. It keeps the children list plus hover, capture and
 * focus pointers into that list. It paints every visible child from one off-screen canvas on
 * WM_PAINT, hit-tests mouse messages against child rectangles topmost first, and answers screen
 * readers from the list AccessibleChildren builds. HandleMessage is the entry from the window
 * procedure and dispatches to the OnXxx helpers. The tooltip is created on the first mouse move,
 * after which SetToolRect keeps one tool per graphic child in step with its bounds.
 */
#include "controls/WinControl.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

#include "controls/Accessible.h"
#include "controls/Dpi.h"
#include "controls/FocusOrder.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/NativeControl.h"
#include "controls/QuelHint.h"

namespace omk {

TWinControl::TWinControl(TWinControl* parent, std::wstring name, TComponent* owner)
    : TControl(parent, std::move(name), owner) {}

// The tooltip is destroyed and tooltip_ cleared before the window goes, so handlers that test
// tooltip_ during DestroyHandle skip it.
TWinControl::~TWinControl() {
  if (tooltip_) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  DestroyHandle();
}

// Fails when a parent exists but has no window yet, since a child window needs one. A top-level
// control gets a null parent and may use its own class name and drop shadow.
bool TWinControl::CreateWindowed(DWORD exStyle, DWORD style, bool dropShadow, const wchar_t* className) {
  HWND parentHwnd = Parent() ? Parent()->Handle() : nullptr;
  if (Parent() && !parentHwnd) return false;
  RECT r = PixelBounds();
  // WS_VISIBLE is added only for child windows; a top-level window is created hidden even when
  // Visible() is true.
  if (Visible() && Parent()) style |= WS_VISIBLE;
  // The window text is what the window shows (a form's caption), never the
  // control's internal name: screen readers and the taskbar read it.
  if (!CreateHandle(exStyle, style, Caption().c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top, parentHwnd,
                    dropShadow && !Parent(), Parent() ? nullptr : className))
    return false;
  // The enabled flag kept by TControl is mirrored onto the new window, because the style passed in
  // carries no WS_DISABLED.
  if (!Enabled()) EnableWindow(Handle(), FALSE);
  // Registers tooltip tools for graphic children added before the handle existed; SetToolRect does
  // nothing while there is no tooltip.
  for (TControl* c : children_)
    if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(c)) SetToolRect(g);
  return true;
}

// The order of children_ is z-order: later entries paint over earlier ones and are found first by
// the reverse scans in GraphicControlAt and AccessibleChildAt.
void TWinControl::AddChild(TControl* child) {
  children_.push_back(child);
  if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(child)) SetToolRect(g);
}

// Clears every pointer that could still name the child (hover, focus, capture) and releases the
// mouse if this window held it for that child, so no later message calls into a removed control.
// The child's old rectangle is then invalidated so it disappears.
void TWinControl::RemoveChild(TControl* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  if (hover_ == child) hover_ = nullptr;
  if (focused_ == child) focused_ = nullptr;
  if (capture_ == child) {
    capture_ = nullptr;
    if (Handle() && GetCapture() == Handle()) ReleaseCapture();
  }
  if (tooltip_) {
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = Handle();
    // The tool id is the child's address, the same key SetToolRect registers and OnNotify matches
    // for graphic children.
    ti.uId = reinterpret_cast<UINT_PTR>(child);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  if (Handle()) {
    RECT r = child->PixelBounds();
    InvalidateRect(Handle(), &r, FALSE);
  }
}

void TWinControl::ChildBoundsChanged(TControl* child) {
  if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(child)) SetToolRect(g);
}

// TTF_SUBCLASS lets the tooltip watch this window's mouse messages itself, and LPSTR_TEXTCALLBACKW
// makes it ask for the text through TTN_GETDISPINFOW, answered in OnNotify.
void TWinControl::SetToolRect(TQuelUIGraphicControl* child) {
  // Without a tooltip yet, the tool is added when the mouse first comes.
  if (!Handle() || !tooltip_) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(child);
  ti.rect = child->PixelBounds();
  // The query works on a copy because TTM_GETTOOLINFOW overwrites the structure, rect included,
  // with the stored values; ti keeps the new rectangle for TTM_NEWTOOLRECTW.
  TOOLINFOW existing = ti;
  if (SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing))) {
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  } else {
    ti.uFlags = TTF_SUBCLASS;
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// Creates the tooltip once, then registers every existing child: graphic children by address and
// rectangle, native children by their window handle.
bool TWinControl::EnsureTooltip() {
  if (tooltip_) return true;
  tooltip_ = CreateHintWindow(Handle(), Dpi());
  if (!tooltip_) return false;
  for (TControl* c : children_) {
    if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(c)) SetToolRect(g);
    else if (auto* n = dynamic_cast<TNativeControl*>(c)) AddWindowTool(n->Handle());
  }
  return true;
}

// Once it exists, the subclassing tooltip sees mouse moves by itself, but the move that created it
// would be lost. That move is relayed here with the message time and the cursor position.
void TWinControl::MouseCameTo(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only the first move: from then on the tooltip watches the tools itself.
  if (tooltip_ || !EnsureTooltip()) return;
  MSG first{window, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  // GetMessagePos packs screen coordinates as signed 16-bit halves; GET_X_LPARAM and GET_Y_LPARAM
  // keep negative values, such as those on a monitor left of the primary one.
  const DWORD at = GetMessagePos();
  first.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&first));
}

// TTF_IDISHWND makes the tool cover the whole child window, with uId holding its handle; OnNotify
// recognises it by comparing each native child's handle.
void TWinControl::AddWindowTool(HWND hwnd) {
  if (!hwnd || !tooltip_) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TWinControl::RemoveWindowTool(HWND hwnd) {
  if (!tooltip_ || !hwnd) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
}

// Only child windows are moved here; a top-level window is skipped. SWP_NOZORDER keeps the
// stacking order and SWP_NOACTIVATE avoids taking activation.
void TWinControl::BoundsChanged() {
  if (!Handle() || !Parent()) return;
  RECT r = PixelBounds();
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  // SW_SHOWNA shows a child window without activating it; a top-level window's visibility is not
  // touched here.
  if (Handle() && Parent()) ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetEnabled(bool enabled) {
  TControl::SetEnabled(enabled);
  if (Handle()) EnableWindow(Handle(), enabled);
}

void TWinControl::Invalidate() {
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

// Falls back to the pixel bounds when there is no window yet, so layout can be computed before
// creation.
SIZE TWinControl::ClientPixelSize() const {
  RECT r{};
  if (Handle() && GetClientRect(Handle(), &r)) return SIZE{r.right, r.bottom};
  RECT b = PixelBounds();
  return SIZE{b.right - b.left, b.bottom - b.top};
}

// Recurses through windowed children; a graphic child first gets its tooltip rectangle refreshed
// and then its own BoundsChanged. The client area is invalidated once at the end.
void TWinControl::Realign() {
  for (TControl* c : children_) {
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      w->BoundsChanged();
      w->Realign();
    } else if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(c)) {
      SetToolRect(g);
      g->BoundsChanged();  // an aligned control (the frame) arranges itself anew
    } else {
      c->BoundsChanged();
    }
  }
  Invalidate();
}

namespace {
// A null result is what AccessibleChildren uses to drop children that are neither graphic nor
// backed by a window.
HWND WindowOf(const TControl* c) {
  if (auto* w = dynamic_cast<const TWinControl*>(c)) return w->Handle();
  if (auto* n = dynamic_cast<const TNativeControl*>(c)) return n->Handle();
  return nullptr;
}
}  // namespace

// focused_ is set before any repaint, so the old child's repaint no longer draws the focus mark.
// When the window lacks the keyboard focus, focusing it is enough, because WM_SETFOCUS repaints
// focused_ and notifies. Otherwise the new child is repainted and the event raised here, unless
// the child is unchanged.
void TWinControl::FocusChild(TQuelUIGraphicControl* child) {
  TQuelUIGraphicControl* old = focused_;
  focused_ = child;
  if (old && old != child) old->Repaint();
  if (!Handle()) return;
  if (GetFocus() != Handle()) {
    FocusWindow(Handle());  // WM_SETFOCUS repaints the mark and tells screen readers
    return;
  }
  if (child == old) return;
  if (child) child->Repaint();
  NotifyFocus();
}

// A null focused child means the window itself holds the focus, which is the case Focused tests.
void TWinControl::SetFocus() { FocusChild(nullptr); }

bool TWinControl::Focused() const { return Handle() && GetFocus() == Handle() && !focused_; }

bool TWinControl::DefaultTabStop() const {
  return Handle() && (GetWindowLongW(Handle(), GWL_STYLE) & WS_TABSTOP) != 0;
}

// -2 (focus elsewhere) raises nothing, -1 maps to CHILDID_SELF and index n to child id n+1.
// Example: the fifth accessible child, index 4, is reported as child 5.
void TWinControl::NotifyFocus() const {
  const int focus = AccessibleFocus();
  if (focus < -1) return;
  NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, focus >= 0 ? focus + 1 : CHILDID_SELF);
}

// Rebuilt on every call, so its indices hold only while the children, their visibility and their
// names stay the same.
std::vector<TControl*> TWinControl::AccessibleChildren() const {
  std::vector<TControl*> out;
  for (TControl* c : ReadingOrder(children_)) {
    if (!c->Visible()) continue;
    if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(c)) {
      // A picture without a name that does nothing is decoration.
      if (g->AccessibleName().empty() && g->AccessibleAction().empty()) continue;
    } else if (!WindowOf(c)) {
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Ids are 1-based positions in AccessibleChildren; 0 means the child is not listed, e.g. hidden or
// a nameless picture.
long TWinControl::AccessibleIdOf(const TControl* child) const {
  auto kids = AccessibleChildren();
  auto it = std::find(kids.begin(), kids.end(), child);
  return it == kids.end() ? 0 : static_cast<long>(it - kids.begin()) + 1;
}

// The name falls back from the caption to a top-level window's text (at most 255 characters) to
// the caption of a form label whose LabelFor is this control; with several such labels, the last
// one wins.
TWinControl::AccessibleInfo TWinControl::AccessibleSelf() const {
  AccessibleInfo info;
  // What the window shows (a form's caption), else what a label that names
  // it says; never the control's internal name. Unnamed panels stay silent.
  info.name = Caption();
  if (info.name.empty() && !Parent() && Handle()) {
    wchar_t text[256] = {};
    GetWindowTextW(Handle(), text, 256);
    info.name = text;
  }
  if (info.name.empty()) {
    const TForm* form = ParentForm();
    for (TComponent* c : form ? form->Components() : std::vector<TComponent*>{}) {
      auto* label = dynamic_cast<TControl*>(c);
      if (label && label->LabelFor() == this) info.name = label->Caption();
    }
  }
  // The hint becomes the description only when ShowHint is set, and the rect is in the control's
  // own client coordinates from 0,0.
  info.description = ShowHint() ? Hint() : std::wstring();
  info.role = ROLE_SYSTEM_CLIENT;
  info.state = Enabled() ? 0 : STATE_SYSTEM_UNAVAILABLE;
  if (TabStop()) info.state |= STATE_SYSTEM_FOCUSABLE;
  if (Focused()) info.state |= STATE_SYSTEM_FOCUSED;
  SIZE s = ClientPixelSize();
  info.rect = RECT{0, 0, s.cx, s.cy};
  return info;
}

int TWinControl::AccessibleCount() const { return static_cast<int>(AccessibleChildren().size()); }

// An out-of-range index yields an empty info with role 0. Windowed children report themselves
// through AccessibleSelf; native children get their caption and the client role. Both then get
// their handle and their rectangle in this window's pixels.
TWinControl::AccessibleInfo TWinControl::AccessibleChild(int index) const {
  AccessibleInfo info;
  auto kids = AccessibleChildren();
  if (index < 0 || static_cast<size_t>(index) >= kids.size()) return info;
  const TControl* c = kids[static_cast<size_t>(index)];
  if (HWND window = WindowOf(c)) {
    if (auto* w = dynamic_cast<const TWinControl*>(c)) {
      info = w->AccessibleSelf();
    } else {
      info.name = c->Caption();
      info.role = ROLE_SYSTEM_CLIENT;
    }
    info.window = window;
    info.rect = c->PixelBounds();
    return info;
  }
  // Only graphic children reach this cast, since AccessibleChildren admits nothing else that lacks
  // a window.
  auto* g = static_cast<const TQuelUIGraphicControl*>(c);
  info.name = g->AccessibleName();
  info.description = g->AccessibleDescription();
  // A disabled child reports no default action, matching AccessibleDo, which ignores it.
  info.action = g->Enabled() ? g->AccessibleAction() : std::wstring();
  info.role = g->AccessibleRole();
  info.state = g->AccessibleState();
  info.rect = g->PixelBounds();
  return info;
}

// Scans children_ in reverse so the topmost overlapping child wins, but returns its reading-order
// index; children left out of the accessible list are skipped even when on top.
int TWinControl::AccessibleChildAt(POINT pt) const {
  auto kids = AccessibleChildren();
  // The topmost in z-order at the point.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto at = std::find(kids.begin(), kids.end(), *it);
    if (at == kids.end()) continue;
    RECT r = (*it)->PixelBounds();
    if (PtInRect(&r, pt)) return static_cast<int>(at - kids.begin());
  }
  return -1;
}

// Example: if focused_ is the third accessible child, AccessibleIdOf gives 3 and the result is 2.
// A focused_ missing from the list gives 0 - 1 = -1, which is reported as the window itself.
int TWinControl::AccessibleFocus() const {
  if (!Handle() || GetFocus() != Handle()) return -2;
  return focused_ ? static_cast<int>(AccessibleIdOf(focused_)) - 1 : -1;
}

// The index is 0-based, since the message handler subtracts 1 from the child id; a non-graphic or
// disabled child does nothing.
void TWinControl::AccessibleDo(int index) {
  auto kids = AccessibleChildren();
  if (index < 0 || static_cast<size_t>(index) >= kids.size()) return;
  auto* g = dynamic_cast<TQuelUIGraphicControl*>(kids[static_cast<size_t>(index)]);
  if (g && g->Enabled()) g->DoAccessibleAction();
}

void TWinControl::PaintBackground(TCanvas32& canvas) { canvas.Pixels().Clear(ArgbOfColor(Color)); }

// When SetSize fails the canvas is left unpainted. Children paint in list order, so later ones
// cover earlier ones, and native children get only a border because their windows paint
// themselves.
void TWinControl::PaintClient(TCanvas32& canvas) {
  SIZE s = ClientPixelSize();
  if (!canvas.SetSize(s.cx, s.cy)) return;
  PaintBackground(canvas);
  for (TControl* c : children_) {
    if (!c->Visible()) continue;
    if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(c)) g->PaintInto(canvas);
    else if (auto* n = dynamic_cast<TNativeControl*>(c)) n->PaintBorder(canvas);
  }
}

// The whole client area is repainted into canvas_ whatever ps.rcPaint says, and EndPaint runs even
// without a DC to pair BeginPaint.
void TWinControl::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (dc) {
    PaintClient(canvas_);
    canvas_.CopyTo(dc, 0, 0);
  }
  EndPaint(Handle(), &ps);
}

// allowDisabled is true for hover and non-client hit testing, so a disabled child still blocks the
// point; it is false for presses and cursors.
TQuelUIGraphicControl* TWinControl::GraphicControlAt(POINT pt, bool allowDisabled) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto* g = dynamic_cast<TQuelUIGraphicControl*>(*it);
    if (!g || !g->Visible() || (!allowDisabled && !g->Enabled())) continue;
    RECT r = g->PixelBounds();
    if (PtInRect(&r, pt)) return g;
  }
  return nullptr;
}

// Leave comes before enter. Enter is sent only if hover_ still equals control after MouseLeave, so
// a handler that changed the hover is not overridden.
void TWinControl::SetHover(TQuelUIGraphicControl* control) {
  if (control == hover_) return;
  TQuelUIGraphicControl* old = hover_;
  hover_ = control;
  if (old) old->MouseLeave();
  if (hover_ == control && control) control->MouseEnter();
}

namespace {
POINT LocalPoint(const TQuelUIGraphicControl* c, POINT pt) {
  RECT r = c->PixelBounds();
  return POINT{pt.x - r.left, pt.y - r.top};
}
}  // namespace

// Leave tracking is requested once per entry, and WM_MOUSELEAVE clears trackingLeave_ so the next
// move asks again. While a child holds the capture every move goes to it, even outside its
// rectangle; otherwise only an enabled hovered child gets it.
void TWinControl::OnMouseMove(POINT pt, WPARAM keys) {
  MouseCameTo(Handle(), WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y));
  if (!trackingLeave_) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
    trackingLeave_ = TrackMouseEvent(&tme) != FALSE;
  }
  SetHover(GraphicControlAt(pt, true));
  TQuelUIGraphicControl* target = capture_ ? capture_ : (hover_ && hover_->Enabled() ? hover_ : nullptr);
  if (target) {
    POINT local = LocalPoint(target, pt);
    target->MouseMove(local.x, local.y);
  }
}

// Only enabled children take presses. Capture is taken so the release arrives even outside the
// window. The capture_ == target test skips MouseDown when SetFocus or DblClick handlers have
// already moved or cleared the capture.
void TWinControl::OnButtonDown(int button, POINT pt, bool dbl) {
  TQuelUIGraphicControl* target = GraphicControlAt(pt, false);
  if (!target) return;
  // A click gives a tab stop the focus, as it does a system button.
  if (button == 0 && target->CanFocus()) target->SetFocus();
  capture_ = target;
  captureButton_ = button;
  SetCapture(Handle());
  POINT local = LocalPoint(target, pt);
  if (dbl && button == 0) target->DblClick();
  if (capture_ == target) target->MouseDown(static_cast<TMouseButton>(button), local.x, local.y);
}

// A release of a button other than the one that began the capture is ignored. State is cleared and
// the mouse released before calling the child, so the resulting WM_CAPTURECHANGED finds capture_
// null and calls no CaptureLost.
void TWinControl::OnButtonUp(int button, POINT pt) {
  TQuelUIGraphicControl* target = capture_;
  if (!target || button != captureButton_) return;
  capture_ = nullptr;
  captureButton_ = -1;
  if (GetCapture() == Handle()) ReleaseCapture();
  POINT local = LocalPoint(target, pt);
  RECT r = target->PixelBounds();
  bool inside = PtInRect(&r, pt) != FALSE;
  // Read before MouseUp, which may reset it; a click needs the left button, the point inside the
  // child and a press still pending.
  bool wasPressed = target->Pressed();
  target->MouseUp(static_cast<TMouseButton>(button), local.x, local.y);
  // The click comes last: its handler may close the form or destroy the control.
  if (button == 0 && inside && wasPressed && target->Enabled()) target->Click();
}

// A child's Cursor wins over this window's. When both are null, false lets HandleMessage fall
// through so the class cursor is used; the values are passed to LoadCursorW with no module, so
// they name system cursors.
bool TWinControl::OnSetCursor() {
  POINT pt{};
  if (!GetCursorPos(&pt)) return false;
  ScreenToClient(Handle(), &pt);
  TQuelUIGraphicControl* c = GraphicControlAt(pt, false);
  const wchar_t* cursor = c && c->Cursor ? c->Cursor : this->Cursor;
  if (!cursor) return false;
  SetCursor(LoadCursorW(nullptr, cursor));
  return true;
}

// The tool id is a native child's window handle or a graphic child's address. The text pointer
// must outlive this call, so it points into tipText_, which NM_CUSTOMDRAW also draws; hidden
// children and those without ShowHint leave it empty. The 480-pixel width limit is scaled to the
// window's DPI.
LRESULT TWinControl::OnNotify(NMHDR* header) {
  if (header->hwndFrom == tooltip_ && tooltip_ && header->code == TTN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    tipText_.clear();
    for (TControl* c : children_) {
      auto* n = dynamic_cast<TNativeControl*>(c);
      UINT_PTR id = n ? reinterpret_cast<UINT_PTR>(n->Handle()) : reinterpret_cast<UINT_PTR>(c);
      if (id == header->idFrom && c->Visible() && c->ShowHint()) tipText_ = c->Hint();
    }
    info->lpszText = const_cast<wchar_t*>(tipText_.c_str());
    info->szText[0] = 0;
    info->hinst = nullptr;
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(480, Dpi()));
    PrepareHintWindow(tooltip_, Dpi());
    return 0;
  }
  if (header->hwndFrom == tooltip_ && tooltip_ && header->code == NM_CUSTOMDRAW)
    return DrawHintWindow(*reinterpret_cast<NMTTCUSTOMDRAW*>(header), tipText_, Dpi());
  return DefWindowProcW(Handle(), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// A return means the message is fully handled; break also passes it to Window::HandleMessage.
// WM_ERASEBKGND reports erasing done because WM_PAINT copies a full canvas.
LRESULT TWinControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      Realign();
      return 0;
    case WM_SETFOCUS:
      if (focused_) focused_->Repaint();
      NotifyFocus();
      break;
    case WM_KILLFOCUS:
      if (focused_) focused_->Repaint();
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(pt, wParam);
      return 0;
    case WM_MOUSELEAVE:
      // Hover is kept while a child holds the capture, so a pressed child stays hot while the
      // mouse is outside.
      trackingLeave_ = false;
      if (!capture_) SetHover(nullptr);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(0, pt, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      OnButtonDown(1, pt, false);
      return 0;
    case WM_MBUTTONDOWN:
      OnButtonDown(2, pt, false);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(0, pt);
      return 0;
    case WM_RBUTTONUP:
      OnButtonUp(1, pt);
      return 0;
    case WM_MBUTTONUP:
      OnButtonUp(2, pt);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture; losing it to any other window cancels the
      // pending press and tells the child.
      if (capture_ && reinterpret_cast<HWND>(lParam) != Handle()) {
        TQuelUIGraphicControl* lost = capture_;
        capture_ = nullptr;
        captureButton_ = -1;
        lost->CaptureLost();
      }
      return 0;
    case WM_SETCURSOR:
      // Handled only in the client area of this window itself; over a child window or the frame,
      // default handling picks the cursor.
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == Handle() && OnSetCursor()) return TRUE;
      break;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
      // Commands and colour requests from native child windows go to the TNativeControl owning the
      // sending handle; unknown senders fall through.
      if (auto* n = TNativeControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
        n->Command(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (auto* n = TNativeControl::FromHandle(reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(n->CtlColor(reinterpret_cast<HDC>(wParam)));
      break;
    case WM_GETOBJECT:
      // Only the client object is answered. The local reference is released after
      // LresultFromObject, which keeps its own.
      if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
        IAccessible* acc = CreateClientAccessible(*this);
        LRESULT result = LresultFromObject(IID_IAccessible, wParam, acc);
        acc->Release();
        return result;
      }
      break;
    case kAccessibleActionMessage:
      // wParam carries the 1-based child id, turned into the 0-based index AccessibleDo takes.
      AccessibleDo(static_cast<int>(wParam) - 1);
      return 0;
    // lParam holds screen coordinates here, hence ScreenToClient. Only a client-area hit with no
    // capture in progress lets a graphic child under the point give its own hit code.
    case WM_NCHITTEST: {
      LRESULT hit = Window::HandleMessage(msg, wParam, lParam);
      if (hit != HTCLIENT || capture_) return hit;
      POINT client = pt;
      ScreenToClient(Handle(), &client);
      TQuelUIGraphicControl* c = GraphicControlAt(client, true);
      if (!c) return hit;
      POINT local = LocalPoint(c, client);
      return c->HitTest(local.x, local.y);
    }
    default:
      break;
  }
  return Window::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
