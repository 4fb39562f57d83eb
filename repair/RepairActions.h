#pragma once
// The outside effects of the repairs that tests must not let loose on the
// test machine's session: running console tools, looking for and starting
// processes. Repairs reach them only through these calls, so that a test can
// record every command line in order and play the part of the system.
#include <functional>
#include <string>

namespace omk {

struct RepairActions {
  // Runs a command line hidden and waits for it; its exit code, -1 when it
  // could not start.
  std::function<int(const std::wstring& commandLine)> RunHidden;
  // Whether a process whose file name contains name (letter case ignored) runs.
  std::function<bool(const std::wstring& name)> IsRunning;
  // Starts a program file without waiting.
  std::function<bool(const std::wstring& path)> Start;
};

// Replaces the real calls for the whole process; missing members (and an
// empty RepairActions) mean the real call.
void SetRepairActionsForTest(RepairActions actions);

// Both record what they run in the change journal (JournaledActions.h).
int RunHiddenAndWait(const std::wstring& commandLine);
bool IsRunningProcess(const std::wstring& name);
bool StartProgramDetached(const std::wstring& path);

}  // namespace omk
