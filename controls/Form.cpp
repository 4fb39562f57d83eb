#include "controls/Form.h"

#include <algorithm>

#include "controls/Dpi.h"
#include "platform/DiagnosticLog.h"

namespace omk {

TForm::TForm(std::wstring name, TWinControl* host, TComponent* owner, bool dropShadow, const wchar_t* windowClass)
    : TWinControl(host, std::move(name), owner) {
  if (host) {
    SetAlign(TAlign::alClient);
    SetVisible(false);
    CreateWindowed(WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  } else {
    SetVisible(false);
    CreateWindowed(WS_EX_CONTROLPARENT, WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU, dropShadow,
                   windowClass);
    dpi_ = DpiOfWindow(Handle());
    SetClientSize(Width(), Height());
    // The taskbar, Alt+Tab and screen readers show a top-level window's
    // text: it is the caption, never the form's name.
    if (Handle()) SetWindowTextW(Handle(), caption_.c_str());
  }
}

TForm::~TForm() {
  if (modal_) ModalResult = mrCancel;
  DestroyHandle();
}

int TForm::FormDpi() const { return Parent() ? Parent()->Dpi() : dpi_; }

void TForm::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (Handle()) SetWindowTextW(Handle(), caption.c_str());
  // The frame that draws this window's caption bar shows the same text.
  for (TComponent* c : Components()) {
    auto* frame = c->Kind() == ComponentKind::Frame ? dynamic_cast<TControl*>(c) : nullptr;
    if (frame && frame->Parent() == this) frame->SetCaption(caption);
  }
}

void TForm::SetClientSize(int width, int height) {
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
  int x = area.left + ((area.right - area.left) - (w.right - w.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (w.bottom - w.top)) / 2;
  SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnScreen() { CenterOn(nullptr); }

void TForm::Loaded() {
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
    BoundsChanged();
    SetVisible(true);
  } else {
    TControl::SetVisible(true);
    ShowWindow(Handle(), SW_SHOW);
  }
  UpdateWindow(Handle());
  if (OnShow) OnShow();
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
  if (modal_ || !Handle() || Parent()) return mrNone;
  modal_ = true;
  ModalResult = mrNone;
  HWND self = Handle();
  if (owner) owner = GetAncestor(owner, GA_ROOT);
  SetWindowLongPtrW(self, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  Show();
  SetForegroundWindow(self);
  MSG msg;
  bool quit = false;
  while (IsWindow(self) && ModalResult == mrNone) {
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
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return;
  }
  Hide();
}

void TForm::ApplyDpi(int dpi) {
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
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetClientSize(Width(), Height());
}

LRESULT TForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE && sizable_ && wParam != SIZE_MINIMIZED) {
    // The user's size becomes the form's, so that a DPI change keeps it.
    TControl::SetBounds(Left(), Top(), UnscaleFromDpi(LOWORD(lParam), dpi_), UnscaleFromDpi(HIWORD(lParam), dpi_));
  }
  switch (msg) {
    case WM_NCCALCSIZE:
      if (sizable_) {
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
      Close();
      return 0;
    case WM_DPICHANGED: {
      auto* suggested = reinterpret_cast<RECT*>(lParam);
      ApplyDpi(LOWORD(wParam));
      if (suggested)
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_KEYDOWN:
      if (OnKeyDown) {
        bool handled = false;
        OnKeyDown(wParam, handled);
        if (handled) return 0;
      }
      break;
    default:
      break;
  }
  return TWinControl::HandleMessage(msg, wParam, lParam);
}

namespace {
std::function<void(const MSG&)>& MessageHook() {
  static std::function<void(const MSG&)> hook;
  return hook;
}
}  // namespace

void SetMessageHook(std::function<void(const MSG&)> hook) { MessageHook() = std::move(hook); }

bool PumpMessage(const MSG& msg) {
  if (msg.message == WM_QUIT) return false;
  if (MessageHook()) {
    try {
      MessageHook()(msg);
    } catch (...) {
      // The hook never stops the message.
      LogCaughtException(L"message hook");
    }
  }
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  // Dialog keys only where a windowed control has the focus, so that forms of
  // lightweight controls see Enter, Escape and the arrows themselves.
  if (root && msg.hwnd != root && dynamic_cast<TForm*>(Window::FromHandle(root)) && IsDialogMessageW(root, const_cast<MSG*>(&msg)))
    return true;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!PumpMessage(msg)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
  }
}

}  // namespace omk
