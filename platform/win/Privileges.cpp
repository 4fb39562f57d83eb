/*
 * Adjusts one privilege on the process token and requests a Windows restart. Function-local
 * statics hold test seams that, when set, replace the error message box and the ExitWindowsEx
 * call.
 */
#include "platform/win/Privileges.h"

#include "platform/win/Handles.h"
#include "platform/win/ErrorText.h"

namespace omk {
namespace {

ExitWindowsCall& ExitWindowsSeam() {
  static ExitWindowsCall call;
  return call;
}

PrivilegeErrorCall& PrivilegeErrorSeam() {
  static PrivilegeErrorCall call;
  return call;
}

}  // namespace

bool SetPrivilege(const std::wstring& name, bool enable) {
  LUID luid{};
  if (!LookupPrivilegeValueW(nullptr, name.c_str(), &luid)) {
    const std::wstring text = SystemErrorText(GetLastError());
    if (PrivilegeErrorSeam())
      PrivilegeErrorSeam()(text);
    else
      MessageBoxW(nullptr, text.c_str(), L"", MB_OK | MB_ICONERROR);
    return false;
  }
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put())) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Luid = luid;
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  // The previous state is not wanted, so both out-parameters are null.
  if (!AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr)) return false;
  // The call succeeds also when the token does not hold the privilege at all.
  return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

bool RestartWindows() {
  // The result is ignored, so the restart is requested anyway; a missing privilege then shows up
  // as ExitWindowsEx failing.
  SetPrivilege(L"SeShutdownPrivilege", true);
  const UINT flags = EWX_REBOOT;
  // The reason marks a planned restart requested by an application for reconfiguration.
  const DWORD reason = SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_RECONFIG | SHTDN_REASON_FLAG_PLANNED;
  if (ExitWindowsSeam()) return ExitWindowsSeam()(flags, reason);
  return ExitWindowsEx(flags, reason) != FALSE;
}

void SetExitWindowsCallForTest(ExitWindowsCall call) { ExitWindowsSeam() = std::move(call); }

void SetPrivilegeErrorCallForTest(PrivilegeErrorCall call) { PrivilegeErrorSeam() = std::move(call); }

}  // namespace omk
