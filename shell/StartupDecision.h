#pragma once
// What the main program does at start, before any window exists: become the
// running instance, hand over to the one that runs, or start itself again
// elevated. Kept free of the Windows API so that every combination of the
// inputs can be tested.
#include <functional>
#include <string>
#include <vector>

namespace omk {

enum class StartupAction {
  ElevateWithRunas,      // RunElevated with empty arguments, then end
  ElevateWithTask,       // run the task "\Orvelsoft\AidSkipUAC" through schtasks.exe, then end
  RestartAsChild,        // started by that task with "$UAC": start the executable again, then end
  RaiseRunningInstance,  // bring the window of the running instance to the front, then end
  RunMainWindow,         // become the running instance
};

struct StartupInputs {
  bool window_found = false;  // a top-level window of class "TFrmOMKMain" exists
  bool is_admin = false;      // IsRunningAsAdmin
  unsigned windows_major = 6;
  // TaskExists("AidSkipUAC", "\Orvelsoft", own path); asked only when needed,
  // because it talks to the Task Scheduler.
  std::function<bool()> skip_uac_task_runs_us;
  std::vector<std::wstring> arguments;  // without the program name
};

struct StartupPlan {
  StartupAction action = StartupAction::RunMainWindow;
  bool hide_main_window = false;  // started with "-ask" (any letter case)
  // Started with kMyQuestionsSwitch (by the notifier): the main window, the
  // new or the raised one, opens My questions.
  bool open_my_questions = false;
  // What the runas start passes on after the elevation marker: the My
  // questions switch, else nothing.
  std::wstring elevation_arguments;
};

StartupPlan DecideStartup(const StartupInputs& inputs);

// "-ask" compared without regard to letter case.
bool IsAskSwitch(const std::wstring& argument);

// "-questions": open My questions. It is the first argument, or the second
// after the elevation marker (passed on through the runas start); any letter case.
extern const wchar_t kMyQuestionsSwitch[];
bool IsMyQuestionsStart(const std::vector<std::wstring>& arguments);

// The fixed marker passed to the elevated instance (32 upper-case hex digits).
extern const wchar_t kElevationMarker[];
// The runas parameters: "/" marker " " arguments.
std::wstring ElevationParameters(const std::wstring& arguments);

}  // namespace omk
