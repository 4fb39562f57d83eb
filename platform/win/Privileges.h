#pragma once
// Privileges of this process, and restarting Windows.
#include <windows.h>

#include <functional>
#include <string>

namespace omk {

// Enables or disables a privilege on the process token. True only when the
// privilege really was adjusted (a token that lacks it gives false). When the
// name is unknown, the system's text for the error is shown in a message box
// with an empty caption, and the answer is false.
bool SetPrivilege(const std::wstring& name, bool enable);

// Enables "SeShutdownPrivilege" and asks Windows to restart (no forcing).
// Returns whether Windows accepted the request.
bool RestartWindows();

// Seams for tests: the call that asks Windows to end the session
// (ExitWindowsEx's flags and reason) and the message box of SetPrivilege.
// An empty function restores the real call.
using ExitWindowsCall = std::function<bool(UINT flags, DWORD reason)>;
void SetExitWindowsCallForTest(ExitWindowsCall call);
using PrivilegeErrorCall = std::function<void(const std::wstring& text)>;
void SetPrivilegeErrorCallForTest(PrivilegeErrorCall call);

}  // namespace omk
