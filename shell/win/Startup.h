#pragma once
// Start-up helpers of the main program: elevation, the Windows version, the
// single instance and the decision of what this process does.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win/OwnProcess.h"

#include "shell/StartupDecision.h"

namespace omk {

extern const wchar_t kMainWindowClass[];  // "TFrmOMKMain"
extern const wchar_t kInstanceMutexName[];
extern const wchar_t kApplicationTitle[];

// True when the current token is a member of the built-in Administrators
// group. *setup_failed (when given) tells whether the group's identifier could
// not even be made, which ends the start.
bool IsRunningAsAdmin(bool* setup_failed = nullptr);
// Starts the running executable again through the "runas" verb with the
// elevation marker before the arguments. False when the start failed or was cancelled.
bool RunElevated(const std::wstring& arguments, HWND owner);
// The major version RtlGetVersion reports; 0 when it is unavailable.
unsigned WindowsMajorVersion();
bool IsWindows10OrLater();

// Full path of the running executable, and its folder with a trailing backslash.
// The command-line arguments after the program name.

// Gathers the inputs of the start-up decision from the system; false when the
// administrator test could not be set up (the start then ends).
bool GatherStartupInputs(StartupInputs* inputs);
// Asks the running main window to open My questions (posted; the window
// accepts it from processes of lower integrity too).
constexpr UINT kOpenMyQuestionsMessage = WM_APP + 0x122;

// Carries out the plan's action that ends this instance (every action but
// RunMainWindow); the raised window opens My questions when the plan says so.
void CarryOutHandOver(const StartupPlan& plan, HWND running_window);
// Shows the running instance's window above the others and gives it the foreground.
void RaiseWindow(HWND window);
// Creates the named instance mutex, unowned; the handle is kept until the process ends.
HANDLE CreateInstanceMutex();

}  // namespace omk
