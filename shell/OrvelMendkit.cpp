// Entry point of the main program: decides whether this process becomes the
// running instance, hands over to the one that runs, or starts itself again
// elevated; then runs the main window.
#include <windows.h>

#include "platform/win/Handles.h"
#include "shell/StartupDecision.h"
#include "shell/win/Startup.h"

namespace {

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunMainWindow(HINSTANCE instance, bool hidden) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = omk::kMainWindowClass;
  if (!RegisterClassExW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, omk::kApplicationTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 875, 550, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  if (!hidden) ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  omk::ComInit com;  // the Task Scheduler is reached through COM
  omk::StartupInputs inputs = omk::GatherStartupInputs();
  omk::StartupPlan plan = omk::DecideStartup(inputs);
  if (plan.action != omk::StartupAction::RunMainWindow) {
    omk::CarryOutHandOver(plan.action, FindWindowW(omk::kMainWindowClass, nullptr));
    return 0;
  }
  // Held until the process ends; other programs (the installer) look for it.
  HANDLE mutex = omk::CreateInstanceMutex();
  (void)mutex;
  return RunMainWindow(instance, plan.hide_main_window);
}
