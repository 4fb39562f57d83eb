/*
 * Sends each outside effect to the matching member of a process-wide replacement when a test has
 * set one, and to the real call otherwise. SetRepairActionsForTest overwrites the whole set at
 * once. Journal entries are made before the replacement is checked, so tests see the same entries
 * as real runs.
 */
#include "repair/RepairActions.h"

#include <windows.h>

#include "platform/DiagnosticLog.h"
#include "platform/win/ConsoleTool.h"
#include "platform/win/Processes.h"
#include "platform/win/SessionShell.h"
#include "repair/JournaledActions.h"

namespace omk {
namespace {

// Function-local static, built on first use and shared by every thread and caller.
RepairActions& Replacement() {
  static RepairActions actions;
  return actions;
}

}  // namespace

void SetRepairActionsForTest(RepairActions actions) { Replacement() = std::move(actions); }

int RunHiddenAndWait(const std::wstring& commandLine, unsigned long limitMs) {
  // Recorded before the run, so the command is listed even if it cannot start.
  RecordAction(kActionCommand, commandLine);
  return RunHiddenRecordedByCaller(commandLine, limitMs);
}

int RunHiddenRecordedByCaller(const std::wstring& commandLine, unsigned long limitMs) {
  if (Replacement().RunHidden) return Replacement().RunHidden(commandLine, limitMs);
  return RunHiddenForReal(commandLine, limitMs);
}

int RunHiddenForReal(const std::wstring& commandLine, unsigned long limitMs) {
  const ConsoleToolRun run = RunConsoleTool(commandLine, limitMs);
  if (!run.Started) {
    LogDiagnostic(L"console tool", commandLine + L": could not start");
    return kToolFailed;
  }
  if (run.TimedOut) {
    // The limit is shown in whole seconds: 60000 ms reads as "60 s".
    LogDiagnostic(L"console tool", commandLine + L": did not end within " + std::to_wstring(limitMs / 1000) +
                                       L" s and was ended");
    return kToolFailed;
  }
  return static_cast<int>(run.ExitCode);
}

bool IsRunningProcess(const std::wstring& name) {
  if (Replacement().IsRunning) return Replacement().IsRunning(name);
  return IsProcessRunningInSession(name);
}

void* TakeSessionUserToken() {
  if (Replacement().TakeUserToken) return Replacement().TakeUserToken();
  // Release hands the token to the caller, who must close it.
  return SessionUserToken().Release();
}

bool StartProgramDetached(const std::wstring& path, void* userToken) {
  RecordAction(kActionStart, path);
  if (Replacement().Start) return Replacement().Start(path, userToken);
  // Order: the user's token first. Without one, an elevated process starts nothing, and only a
  // non-elevated one starts the program plainly.
  if (userToken && StartProgramWithToken(userToken, path)) return true;
  if (IsElevated()) {
    LogDiagnostic(L"starting " + path, L"no token of the session's user, and this program runs elevated");
    return false;
  }
  return StartProgram(path, false);
}

}  // namespace omk
