#include "repair/RepairActions.h"

#include <windows.h>

#include "platform/win/Processes.h"
#include "repair/JournaledActions.h"

namespace omk {
namespace {

RepairActions& Replacement() {
  static RepairActions actions;
  return actions;
}

}  // namespace

void SetRepairActionsForTest(RepairActions actions) { Replacement() = std::move(actions); }

int RunHiddenAndWait(const std::wstring& commandLine) {
  RecordAction(kActionCommand, commandLine);
  if (Replacement().RunHidden) return Replacement().RunHidden(commandLine);
  return RunAndWait(commandLine, SW_HIDE);
}

bool IsRunningProcess(const std::wstring& name) {
  if (Replacement().IsRunning) return Replacement().IsRunning(name);
  return IsProcessRunning(name);
}

bool StartProgramDetached(const std::wstring& path) {
  RecordAction(kActionStart, path);
  if (Replacement().Start) return Replacement().Start(path);
  return StartProgram(path, false);
}

}  // namespace omk
