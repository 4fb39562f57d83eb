/*
 * Implements the restore-point questions and the busy wait for a command-line run. Texts come from
 * the active language, and each question is printed with the yes answer and accepted. The wait
 * pumps messages on a message-only window until a close message carrying the done mark arrives.
 * PrepareBusy must run before ShowBusyModal: it stores this object in the window's user data, and
 * WindowProc uses that to record the result and end the loop.
 */
#include "shell/win/ConsoleRestorePointUi.h"

#include "platform/win/PumpUntil.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

const wchar_t kWindowClass[] = L"OmkConsoleRestoreWait";

}  // namespace

ConsoleRestorePointUi::ConsoleRestorePointUi(std::function<void(const std::wstring&)> print)
    : print_(std::move(print)) {}

ConsoleRestorePointUi::~ConsoleRestorePointUi() {
  if (window_) DestroyWindow(window_);
}

std::wstring ConsoleRestorePointUi::Text(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) {
  return Translate(section, key, fallback);
}

// The caption is ignored, and no input is read, so a run never stops at a question.
bool ConsoleRestorePointUi::AskYesNo(const std::wstring& text, const std::wstring&) {
  print_(text + L" " + Translate(L"GUI", L"ButtonYes", L"Yes") + L"\r\n");
  return true;
}

HWND ConsoleRestorePointUi::PrepareBusy(const std::wstring& text) {
  print_(text + L"\r\n");
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &ConsoleRestorePointUi::WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);  // fails harmlessly when already registered
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return window_;
}

int ConsoleRestorePointUi::ShowBusyModal() {
  // Without a window from PrepareBusy no close message could ever end the loop, so -1 is returned
  // instead.
  if (!window_) return -1;
  PumpMessagesUntil([this] { return done_; });
  return result_;
}

LRESULT CALLBACK ConsoleRestorePointUi::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only a WM_CLOSE whose lParam is the done mark ends the wait, with wParam as the result. Any
  // other close gets the default handling.
  if (message == WM_CLOSE && lParam == kRestoreDoneMark) {
    auto* self = reinterpret_cast<ConsoleRestorePointUi*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
      self->result_ = static_cast<int>(wParam);
      self->done_ = true;
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace omk
