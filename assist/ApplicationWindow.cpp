/*
 * Hidden tool window that turns a restore system command into showing and raising the main window.
 */
#include "assist/ApplicationWindow.h"

#include "assist/RunOnce.h"

namespace omk {

TApplicationWindow::TApplicationWindow() {
  CreateHandle(WS_EX_TOOLWINDOW, WS_POPUP, L"Orvel Aidmate", 0, 0, 0, 0, nullptr, false, L"TAidmateApplication");
}

LRESULT TApplicationWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Windows keeps the low four bits of a system command for its own use, so they are masked off
  // before comparing.
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
    if (MainWindow && IsWindow(MainWindow)) {
      if (IsIconic(MainWindow)) ShowWindow(MainWindow, SW_RESTORE);
      BringToForeground(MainWindow);
    }
    return 0;
  }
  return Window::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
