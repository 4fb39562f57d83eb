/*
 * Carries out the system side of start-up. It gathers what the start-up decision needs: an
 * existing main window, administrator membership, the Windows version, whether the skip-UAC task
 * runs this executable, and the arguments. It then performs the hand-over action the plan chooses.
 * The executable path and the arguments come from the own-process helpers.
 */
#include "shell/win/Startup.h"

#include <shellapi.h>

#include "platform/win/Handles.h"
#include "shell/TaskScheduler2.h"
#include "shell/win/ComTaskService2.h"

namespace omk {

const wchar_t kMainWindowClass[] = L"TFrmOMKMain";
const wchar_t kInstanceMutexName[] = L"OrvelPCExpertMutex2013";
const wchar_t kApplicationTitle[] = L"Orvel Mendkit";

bool IsRunningAsAdmin(bool* setup_failed) {
  if (setup_failed) *setup_failed = false;
  SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  // Builds the identifier of the built-in Administrators group from the NT authority with two
  // sub-authorities.
  if (!AllocateAndInitializeSid(&nt_authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                0, 0, &administrators)) {
    if (setup_failed) *setup_failed = true;
    return false;
  }
  BOOL member = FALSE;
  // A null token means the caller's own token. A failed check counts as not an administrator
  // rather than as an error.
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member != FALSE;
}


bool RunElevated(const std::wstring& arguments, HWND owner) {
  std::wstring file = ExecutablePath();
  std::wstring parameters = ElevationParameters(arguments);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = 0x10040;  // SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC
  info.hwnd = owner;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return false;
  // The process handle is closed at once; nothing waits for the elevated process.
  if (info.hProcess) CloseHandle(info.hProcess);
  return true;
}

unsigned WindowsMajorVersion() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  // RtlGetVersion is looked up at run time in ntdll. Unlike GetVersionEx, its answer does not
  // depend on the program's compatibility manifest.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return 0;
  auto get_version = reinterpret_cast<RtlGetVersionFn>(GetProcAddress(ntdll, "RtlGetVersion"));
  if (!get_version) return 0;
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  // RtlGetVersion returns a status code; anything but 0 counts as unavailable.
  if (get_version(&info) != 0) return 0;
  return info.dwMajorVersion;
}

// 10 is the first major version above 9; the 6.x systems give false.
bool IsWindows10OrLater() { return WindowsMajorVersion() > 9; }

bool GatherStartupInputs(StartupInputs* inputs) {
  inputs->window_found = FindWindowW(kMainWindowClass, nullptr) != nullptr;
  bool setup_failed = false;
  inputs->is_admin = IsRunningAsAdmin(&setup_failed);
  if (setup_failed) return false;
  unsigned major = WindowsMajorVersion();
  inputs->windows_major = major == 0 ? 5 : major;  // no RtlGetVersion: an old system
  // The task lookup is wrapped in a lambda, so the scheduler is queried only when the decision
  // calls it.
  inputs->skip_uac_task_runs_us = [] {
    return TaskExists(ProcessTaskService2(), L"AidSkipUAC", L"\\Orvelsoft", ExecutablePath());
  };
  inputs->arguments = CommandLineArguments();
  return true;
}

void RaiseWindow(HWND window) {
  ShowWindow(window, SW_SHOWNORMAL);
  // Making the window topmost and then not topmost brings it to the top of the z-order without
  // leaving it topmost.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
}

void CarryOutHandOver(const StartupPlan& plan, HWND running_window) {
  switch (plan.action) {
    case StartupAction::ElevateWithRunas:
      RunElevated(plan.elevation_arguments, nullptr);
      break;
    case StartupAction::ElevateWithTask:
      // Runs the named scheduled task instead of prompting for elevation; the result is not
      // checked.
      ShellExecuteW(nullptr, L"open", L"schtasks.exe", L"/run /TN \"\\Orvelsoft\\AidSkipUAC\"", nullptr, SW_HIDE);
      break;
    case StartupAction::RestartAsChild: {
      std::wstring self = ExecutablePath();
      // Starts the executable anew with no arguments.
      ShellExecuteW(nullptr, L"open", self.c_str(), L"", L"", SW_SHOWNORMAL);
      break;
    }
    case StartupAction::RaiseRunningInstance:
      // Without the running window there is nothing to raise or notify.
      if (!running_window) break;
      RaiseWindow(running_window);
      if (plan.open_my_questions) PostMessageW(running_window, kOpenMyQuestionsMessage, 0, 0);
      break;
    case StartupAction::RunMainWindow:
      break;
  }
}

HANDLE CreateInstanceMutex() { return CreateMutexW(nullptr, FALSE, kInstanceMutexName); }

}  // namespace omk
