/*
 * Runs forms either as top-level popup windows or as pages hosted inside another control, and
 * drives the message loop they share. Top-level forms track their own DPI, size, activation focus
 * and modality, while hosted forms take their DPI and window handling from the parent. PumpMessage
 * passes each message through an optional hook, then an optional key translator, then the root
 * form's DialogKey, and only then dispatches it normally. ShowModal and ProcessMessages both pump
 * through it.
 */
#include "controls/Form.h"

#include <algorithm>

#include "controls/Dpi.h"
#include "controls/FocusOrder.h"
#include "controls/GraphicControl.h"
#include "controls/NativeControl.h"
#include "platform/DiagnosticLog.h"

namespace omk {

namespace {
// Whether window is a visible, enabled descendant of root, whether or not
// root itself is visible yet (it is activated while it is being shown).
bool ShownWithin(HWND root, HWND window) {
  // WS_VISIBLE is checked only on the windows between window and root, never on root itself.
  if (!IsChild(root, window) || !IsWindowEnabled(window)) return false;
  for (HWND h = window; h && h != root; h = GetParent(h))
    if (!(GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE)) return false;
  return true;
}
}  // namespace

TForm::TForm(std::wstring name, TWinControl* host, TComponent* owner, bool dropShadow, const wchar_t* windowClass)
    : TWinControl(host, std::move(name), owner) {
  // A hosted form fills its host's client area as a hidden child window and only becomes visible
  // through Show.
  if (host) {
    SetAlign(TAlign::alClient);
    SetVisible(false);
    CreateWindowed(WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  } else {
    SetVisible(false);
    CreateWindowed(WS_EX_CONTROLPARENT, WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU, dropShadow,
                   windowClass);
    // The DPI is read once the window exists, so the client size can be scaled for the monitor the
    // window is on.
    dpi_ = DpiOfWindow(Handle());
    SetClientSize(Width(), Height());
    // The taskbar, Alt+Tab and screen readers show a top-level window's
    // text: it is the caption, never the form's name.
    if (Handle()) SetWindowTextW(Handle(), caption_.c_str());
  }
}

TForm::~TForm() {
  // Setting a result stops a ShowModal loop still running lower on the stack. That loop then finds
  // the window destroyed and returns mrCancel.
  if (modal_) ModalResult = mrCancel;
  DestroyHandle();
}

// Hosted forms follow their parent's DPI. Top-level forms use dpi_, which is set at creation and
// on WM_DPICHANGED.
int TForm::FormDpi() const { return Parent() ? Parent()->Dpi() : dpi_; }

void TForm::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (Handle()) SetWindowTextW(Handle(), caption.c_str());
  // The frame that draws this window's caption bar shows the same text.
  for (TComponent* c : Components()) {
    // Only frames placed directly on this form take the caption.
    auto* frame = c->Kind() == ComponentKind::Frame ? dynamic_cast<TControl*>(c) : nullptr;
    if (frame && frame->Parent() == this) frame->SetCaption(caption);
  }
}

void TForm::SetClientSize(int width, int height) {
  // The 96-DPI size is stored first; only a top-level form with a handle is then resized in
  // pixels. Example: 300x200 at 144 DPI asks for a 450x300 client area, grown by the frame unless
  // the form is sizable.
  SetBounds(Left(), Top(), width, height);
  if (!Handle() || Parent()) return;
  RECT r{0, 0, ScaleToDpi(width, dpi_), ScaleToDpi(height, dpi_)};
  // A sizable form's sizing border lies inside its client area.
  if (!sizable_)
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOn(HWND other) {
  if (!Handle() || Parent()) return;
  RECT area{};
  if (other && IsWindow(other)) {
    // The other window's whole rectangle, frame included, is the area to center within.
    GetWindowRect(other, &area);
  } else {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR monitor = MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(monitor, &mi)) return;
    area = mi.rcWork;
  }
  RECT w{};
  GetWindowRect(Handle(), &w);
  // When the window is larger than the area, the offset is negative and the window overhangs both
  // sides equally.
  int x = area.left + ((area.right - area.left) - (w.right - w.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (w.bottom - w.top)) / 2;
  SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnScreen() { CenterOn(nullptr); }

void TForm::Loaded() {
  // Loaded runs its components at most once, although Show calls it every time.
  if (loaded_) return;
  loaded_ = true;
  // A copy: a component's Loaded may create further components.
  std::vector<TComponent*> components = Components();
  for (TComponent* c : components) c->Loaded();
}

void TForm::Show() {
  Loaded();
  if (!Handle()) return;
  if (Parent()) {
    // A hosted page is told its pixel bounds may have changed before it becomes visible.
    BoundsChanged();
    SetVisible(true);
  } else {
    // A top-level form has no parent, so the base SetVisible only records the flag, and ShowWindow
    // does the showing.
    TControl::SetVisible(true);
    ShowWindow(Handle(), SW_SHOW);
  }
  UpdateWindow(Handle());
  if (OnShow) OnShow();
  // After OnShow, which may show or hide the page's controls.
  if (Parent()) FocusFirstControl();
}

void TForm::Hide() {
  if (!Handle()) return;
  if (Parent()) {
    SetVisible(false);
  } else {
    TControl::SetVisible(false);
    ShowWindow(Handle(), SW_HIDE);
  }
  if (OnHide) OnHide();
}

int TForm::ShowModal(HWND owner) {
  // Nested calls, forms without a window and hosted forms are refused with mrNone.
  if (modal_ || !Handle() || Parent()) return mrNone;
  modal_ = true;
  ModalResult = mrNone;
  HWND self = Handle();
  // The owner is raised to its root window, so the whole top-level window is disabled rather than
  // one child of it.
  if (owner) owner = GetAncestor(owner, GA_ROOT);
  SetWindowLongPtrW(self, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  // Only an owner that was enabled is disabled and re-enabled afterwards, so an owner that was
  // already disabled stays disabled.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  Show();
  SetForegroundWindow(self);
  MSG msg;
  bool quit = false;
  // The loop runs until something sets ModalResult (a button, Close, the destructor) or the window
  // is destroyed.
  while (IsWindow(self) && ModalResult == mrNone) {
    // WM_QUIT or a GetMessage failure ends the loop. The quit is posted again after hiding, so the
    // outer loop ends too.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    PumpMessage(msg);
  }
  // The owner is enabled before this form hides, so that it gets the activation back.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (!IsWindow(self)) return mrCancel;  // destroyed while shown: this object is gone
  int result = ModalResult;
  modal_ = false;
  Hide();
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return result;
}

void TForm::Close() {
  if (OnCloseQuery && !OnCloseQuery()) return;
  if (modal_) {
    // During a modal loop, Close only sets a result and the loop hides the form. A result that is
    // already set is kept.
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return;
  }
  Hide();
}

void TForm::ApplyDpi(int dpi) {
  // Hosted forms ignore the call, because their DPI comes from the parent.
  if (Parent() || dpi <= 0) return;
  dpi_ = dpi;
  SetClientSize(Width(), Height());
  Realign();
}

void TForm::SetSizable(bool sizable) {
  if (Parent() || sizable == sizable_) return;
  sizable_ = sizable;
  if (!Handle()) return;
  // The thick frame lets the system run the sizing (and snapping); the
  // answer to WM_NCCALCSIZE keeps it from taking any room.
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  style = sizable ? (style | WS_THICKFRAME | WS_MAXIMIZEBOX) : (style & ~static_cast<LONG_PTR>(WS_THICKFRAME | WS_MAXIMIZEBOX));
  SetWindowLongPtrW(Handle(), GWL_STYLE, style);
  // SWP_FRAMECHANGED makes the system recalculate the frame with the new style, through
  // WM_NCCALCSIZE.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetClientSize(Width(), Height());
}

LRESULT TForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // This runs before the switch, and WM_SIZE still goes on to TWinControl. Example: 450 px at 144
  // DPI is stored as 300 units.
  if (msg == WM_SIZE && sizable_ && wParam != SIZE_MINIMIZED) {
    // The user's size becomes the form's, so that a DPI change keeps it.
    TControl::SetBounds(Left(), Top(), UnscaleFromDpi(LOWORD(lParam), dpi_), UnscaleFromDpi(HIWORD(lParam), dpi_));
  }
  switch (msg) {
    case WM_NCCALCSIZE:
      if (sizable_) {
        // A maximized window's proposed rectangle is shrunk by the sizing border plus the padded
        // border on each side.
        if (wParam && IsZoomed(Handle())) {
          // Maximized, the window reaches past the screen by its sizing border.
          auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
          int padding = GetSystemMetrics(92 /* SM_CXPADDEDBORDER */);
          InflateRect(&params->rgrc[0], -(GetSystemMetrics(SM_CXSIZEFRAME) + padding),
                      -(GetSystemMetrics(SM_CYSIZEFRAME) + padding));
        }
        return 0;
      }
      break;
    case WM_GETMINMAXINFO:
      // MinWidth and MinHeight are in 96-DPI units. They can only raise the system's minimum
      // tracking size, and they are converted to a window size when the frame is fixed.
      if (MinWidth > 0 || MinHeight > 0) {
        RECT r{0, 0, ScaleToDpi(MinWidth, dpi_), ScaleToDpi(MinHeight, dpi_)};
        if (!sizable_)
          AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, r.right - r.left);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, r.bottom - r.top);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box goes through Close, so OnCloseQuery can refuse it, and a non-modal form is
      // hidden rather than left to default processing.
      Close();
      return 0;
    case WM_DPICHANGED: {
      auto* suggested = reinterpret_cast<RECT*>(lParam);
      // The new DPI is in the low word of wParam. Only the suggested position is used; the size
      // comes from SetClientSize inside ApplyDpi.
      ApplyDpi(LOWORD(wParam));
      if (suggested)
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_ACTIVATE:
      if (Parent()) break;
      // On deactivation, the focused window inside this form is remembered so that focus can
      // return to it on the next activation.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && (focus == Handle() || IsChild(Handle(), focus))) focusOnActivation_ = focus;
        break;
      }
      if (HIWORD(wParam)) break;  // minimized
      // The remembered window is used only while it is still a shown, enabled part of this form.
      // Otherwise the form takes focus and passes it to its first control.
      if (HWND to = focusOnActivation_; to && (to == Handle() || ShownWithin(Handle(), to))) {
        ::SetFocus(to);
        return 0;
      }
      ::SetFocus(Handle());
      FocusFirstControl();
      return 0;
    default:
      break;
  }
  return TWinControl::HandleMessage(msg, wParam, lParam);
}

const TForm* TForm::RootForm() const {
  const TForm* root = this;
  // The walk climbs through every enclosing form, so nested pages share the outermost form's
  // state.
  for (const TForm* up = ParentForm(); up; up = up->ParentForm()) root = up;
  return root;
}

TForm* TForm::RootForm() { return const_cast<TForm*>(static_cast<const TForm*>(this)->RootForm()); }

// Focus cues live on the root form, so one Tab anywhere shows them for every nested page.
bool TForm::FocusCuesShown() const { return RootForm()->cuesShown_; }

void TForm::ShowFocusCues() {
  TForm* root = RootForm();
  if (root->cuesShown_) return;
  root->cuesShown_ = true;
  if (TControl* focused = root->FocusedControl()) focused->Invalidate();
}

TControl* TForm::FocusedControl() const {
  if (!Handle()) return nullptr;
  // Walks up from the focused window to the first window known here. A windowed control answers
  // its marked lightweight child if it has one, else itself; leaving this form's tree gives null.
  for (HWND h = GetFocus(); h; h = GetParent(h)) {
    if (h != Handle() && !IsChild(Handle(), h)) return nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(Window::FromHandle(h))) {
      if (TQuelUIGraphicControl* child = w->FocusedChild()) return child;
      return w;
    }
    if (TNativeControl* n = TNativeControl::FromHandle(h)) return n;
  }
  return nullptr;
}

bool TForm::SelectNext(bool forward) {
  std::vector<TControl*> stops = TabStopsOf(*this);
  if (stops.empty()) return false;
  const size_t n = stops.size();
  auto at = std::find(stops.begin(), stops.end(), FocusedControl());
  // With no focused stop, forward starts at the first stop and backward at the last; otherwise the
  // index wraps around. Example: with 4 stops and focus on stop 0, backward gives (0+4-1)%4 = 3.
  size_t next = forward ? 0 : n - 1;
  if (at != stops.end()) {
    size_t i = static_cast<size_t>(at - stops.begin());
    next = forward ? (i + 1) % n : (i + n - 1) % n;
  }
  stops[next]->SetFocus();
  return true;
}

void TForm::FocusFirstControl() {
  // ActiveControl wins if it can take focus now. Otherwise the first tab stop does, and nothing
  // happens when there are none.
  TControl* target = ActiveControl && ActiveControl->CanFocus() ? ActiveControl : nullptr;
  if (!target) {
    std::vector<TControl*> stops = TabStopsOf(*this);
    if (!stops.empty()) target = stops.front();
  }
  if (target) target->SetFocus();
}

namespace {
// The showing, enabled lightweight control below parent that Enter
// (Default) or Escape (Cancel) clicks.
TQuelUIGraphicControl* FindKeyButton(const TWinControl& parent, bool cancel) {
  for (TControl* c : parent.Children()) {
    if (!c->Visible() || !c->Enabled()) continue;
    // The search is depth first in child order and the first match wins. A hidden or disabled
    // container hides its buttons from it.
    if (auto* g = dynamic_cast<TQuelUIGraphicControl*>(c); g && (cancel ? g->Cancel : g->Default)) return g;
    if (auto* w = dynamic_cast<const TWinControl*>(c))
      if (TQuelUIGraphicControl* found = FindKeyButton(*w, cancel)) return found;
  }
  return nullptr;
}

// A negative state means the high bit is set, which means the key is down.
bool KeyIsDown(int key) { return GetKeyState(key) < 0; }
}  // namespace

bool TForm::DialogKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const WPARAM key = msg.wParam;
  // The focused window's dialog code decides which keys it keeps for itself.
  const UINT code = static_cast<UINT>(SendMessageW(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg)));
  if (code & DLGC_WANTMESSAGE) return false;  // an open drop-down list, a multi-line edit
  // Combinations with Ctrl or Alt skip the Tab, Enter and Escape handling, but still reach
  // OnKeyDown.
  const bool plain = !KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU);
  // A focused button or link is what the user aims at: it takes Enter and Space first.
  if (plain && (key == VK_RETURN || key == VK_SPACE))
    if (auto* focused = dynamic_cast<TQuelUIGraphicControl*>(FocusedControl()); focused && focused->KeyPress(key))
      return true;
  if (OnKeyDown) {
    bool handled = false;
    OnKeyDown(key, handled);
    if (handled) return true;
  }
  if (!plain) return false;
  switch (key) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      ShowFocusCues();
      // Holding Shift moves backward through the stops.
      SelectNext(!KeyIsDown(VK_SHIFT));
      return true;
    case VK_RETURN: {
      TQuelUIGraphicControl* byDefault = FindKeyButton(*this, false);
      if (byDefault) byDefault->KeyPress(VK_RETURN);
      return byDefault != nullptr;
    }
    case VK_ESCAPE: {
      TQuelUIGraphicControl* cancel = FindKeyButton(*this, true);
      // Escape presses the Cancel button by sending it Enter. The key counts as used only when
      // such a button exists.
      if (cancel) cancel->KeyPress(VK_RETURN);
      return cancel != nullptr;
    }
    default:
      return false;
  }
}

void FocusWindow(HWND hwnd) {
  // If the target's top-level window is an inactive form, it is not focused at once; the form
  // remembers it and focuses it when it is next activated.
  HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (!root) return;
  if (GetActiveWindow() != root) {
    if (auto* form = dynamic_cast<TForm*>(Window::FromHandle(root))) {
      form->FocusOnActivation(hwnd);
      return;
    }
  }
  ::SetFocus(hwnd);
}

namespace {
std::function<void(const MSG&)>& MessageHook() {
  // The hook is a function-local static, so it is constructed on first use whatever the order of
  // initialisation.
  static std::function<void(const MSG&)> hook;
  return hook;
}
}  // namespace

void SetMessageHook(std::function<void(const MSG&)> hook) { MessageHook() = std::move(hook); }

static std::function<bool(const MSG&)>& KeyTranslator() {
  static std::function<bool(const MSG&)> translator;
  return translator;
}

void SetKeyTranslator(std::function<bool(const MSG&)> translator) { KeyTranslator() = std::move(translator); }

bool PumpMessage(const MSG& msg) {
  // Returns false on WM_QUIT without dispatching it, which tells callers to stop their loop.
  if (msg.message == WM_QUIT) return false;
  if (MessageHook()) {
    try {
      MessageHook()(msg);
    } catch (...) {
      // The hook never stops the message.
      LogCaughtException(L"message hook");
    }
  }
  // Only keyboard messages reach the translator, and its true consumes the message.
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && KeyTranslator()) {
    bool used = false;
    try {
      used = KeyTranslator()(msg);
    } catch (...) {
      LogCaughtException(L"key translator");
    }
    if (used) return true;
  }
  if (msg.message == WM_KEYDOWN && msg.hwnd) {
    // Dialog keys go to the form that owns the message's top-level window. Windows not made by a
    // TForm get no dialog-key handling.
    auto* root = dynamic_cast<TForm*>(Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
    bool used = false;
    try {
      used = root && root->DialogKey(msg);
    } catch (...) {
      // A handler's failure leaves the key unused.
      LogCaughtException(L"dialog key");
    }
    if (used) return true;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!PumpMessage(msg)) {
      // A WM_QUIT removed here is posted again, so the main loop still ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
  }
}

}  // namespace omk
