/*
 * Gives every window one procedure. CreateHandle registers the shared classes once and passes the
 * object as the creation parameter. Procedure binds the object to its handle with a window
 * property at WM_NCCREATE and sends each later message to the virtual HandleMessage. At
 * WM_NCDESTROY it removes the binding, clears the handle and calls HandleDestroyed; exceptions
 * from handlers are logged and replaced by default processing.
 */
#include "controls/Window.h"
#include "platform/DiagnosticLog.h"

namespace omk {

namespace {
constexpr wchar_t kClassName[] = L"OmkWindow";
constexpr wchar_t kShadowClassName[] = L"OmkShadowWindow";
constexpr wchar_t kBindingProp[] = L"OmkWindowObject";

}  // namespace

// In the base destructor the dynamic type is Window, so messages sent during this destruction
// reach Window::HandleMessage, not an override.
Window::~Window() { DestroyHandle(); }

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Window*>(GetPropW(hwnd, kBindingProp)) : nullptr;
}

// The shared classes are registered once through function-local statics, and a failed registration
// makes every later call fail. CS_DBLCLKS is what produces WM_LBUTTONDBLCLK. A second window per
// object is refused, and hwnd_ is set by Procedure during CreateWindowExW.
bool Window::CreateHandle(DWORD exStyle, DWORD style, const wchar_t* title, int x, int y, int width, int height,
                          HWND parent, bool dropShadow, const wchar_t* className) {
  auto registerClass = [](const wchar_t* name, UINT extraStyle) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | extraStyle;
    wc.lpfnWndProc = &Window::Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassExW(&wc);
  };
  static const ATOM plain = registerClass(kClassName, 0);
  static const ATOM shadowed = registerClass(kShadowClassName, CS_DROPSHADOW);
  const wchar_t* useClass = dropShadow ? kShadowClassName : kClassName;
  if (className && *className) {
    // A class of its own, registered once per process (a second
    // registration fails with ERROR_CLASS_ALREADY_EXISTS, which is fine).
    if (!registerClass(className, dropShadow ? CS_DROPSHADOW : 0) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      return false;
    useClass = className;
  } else if (!(dropShadow ? shadowed : plain)) {
    return false;
  }
  if (hwnd_) return false;
  HWND hwnd = CreateWindowExW(exStyle, useClass, title, style, x, y, width, height,
                              parent, nullptr, GetModuleHandleW(nullptr), this);
  return hwnd != nullptr;
}

void Window::DestroyHandle() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no binding and get default
// processing.
LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<Window*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetPropW(hwnd, kBindingProp, self);
  } else {
    self = FromHandle(hwnd);
  }
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    // A failing handler must not unwind through the system's code.
    LogCaughtException(L"window message " + std::to_wstring(msg));
    result = DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  // The binding goes after the last handler ran, so FromHandle returns null for the dead handle,
  // and hwnd_ is cleared before HandleDestroyed sees it.
  if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, kBindingProp);
    self->hwnd_ = nullptr;
    try {
      self->HandleDestroyed();
    } catch (...) {
      LogCaughtException(L"window destruction");
    }
  }
  return result;
}

}  // namespace omk
