// Entry point of the main program: decides whether this process becomes the
// running instance, hands over to the one that runs, or starts itself again
// elevated; then runs the main window, which is created in its order
// (folders, data folder and its record, languages, settings, the language,
// the catalogue); when its message loop ends, the window is destroyed (saving
// what the user changed) and the program returns its exit code.
#include <windows.h>

#include "platform/win/Handles.h"
#include "shell/CommandLineRequest.h"
#include "shell/StartupDecision.h"
#include "shell/main/uMain.h"
#include "shell/win/CommandLineRun.h"
#include "shell/win/Startup.h"

namespace {

int RunMainWindow(bool hidden) {
  auto* main = new omk::TFrmOMKMain();
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  SendMessageW(main->Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(main->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  if (!hidden) main->Show();
  MSG m;
  BOOL got;
  while ((got = GetMessageW(&m, nullptr, 0, 0)) > 0) omk::PumpMessage(m);
  delete main;
  return got == 0 ? static_cast<int>(m.wParam) : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  omk::ComInit com;  // the Task Scheduler is reached through COM
  // A command-line run prints to its console and ends: the running instance
  // and the start after a restart are none of its business.
  const std::vector<std::wstring> arguments = omk::CommandLineArguments();
  if (omk::IsCommandLineStart(arguments)) return omk::RunCommandLine(arguments);
  omk::StartupInputs inputs;
  if (!omk::GatherStartupInputs(&inputs)) return 1;
  omk::StartupPlan plan = omk::DecideStartup(inputs);
  if (plan.action != omk::StartupAction::RunMainWindow) {
    omk::CarryOutHandOver(plan, FindWindowW(omk::kMainWindowClass, nullptr));
    return 0;
  }
  // Held until the process ends; other programs (the installer) look for it.
  HANDLE mutex = omk::CreateInstanceMutex();
  (void)mutex;
  return RunMainWindow(plan.hide_main_window);
}
