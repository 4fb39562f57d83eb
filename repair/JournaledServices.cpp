/*
 * Wraps service start-type changes and start or stop requests so that, when the calling thread has
 * a change journal, one entry holding the service's start type and state before and after is
 * appended first. The actual change is made only after a successful append. A request that would
 * change nothing, or a service that cannot be queried, is not journaled.
 */
#include "repair/JournaledServices.h"

#include "repair/ChangeJournal.h"

namespace omk {
namespace {

constexpr int kStopped = SERVICE_STOPPED;
constexpr int kRunning = SERVICE_RUNNING;

// Reads the current start type and state. A zero from either means the service cannot be queried:
// nothing is recorded and the caller still goes ahead. A zero argument means unchanged, so
// startAfter 0 with stateAfter kRunning journals StartAfter equal to StartBefore.
bool Record(const std::wstring& name, int startAfter, int stateAfter) {
  ChangeJournal* journal = CurrentJournal();
  if (!journal) return true;
  ChangeEntry entry;
  entry.Kind = ChangeKind::Service;
  entry.Path = name;
  entry.StartBefore = ServiceStartType(name);
  entry.StateBefore = ServiceState(name);
  if (entry.StartBefore == 0 || entry.StateBefore == 0) return true;  // nothing there to change
  entry.StartAfter = startAfter ? startAfter : entry.StartBefore;
  entry.StateAfter = stateAfter ? stateAfter : entry.StateBefore;
  return journal->Append(entry);
}

}  // namespace

bool JournaledSetServiceStartType(const std::wstring& name, int startType, const std::wstring& description,
                                  DWORD serviceType) {
  // Values outside 1 to 3 are journaled as SERVICE_DISABLED, so 0 or 7 record as disabled;
  // startType itself is passed on as given.
  const int wanted = startType >= 1 && startType <= 3 ? startType : SERVICE_DISABLED;
  if (ServiceStartType(name) == wanted && serviceType == kNoServiceTypeChange) return true;
  if (!Record(name, wanted, 0)) return false;
  return SetServiceStartType(name, startType, description, serviceType);
}

bool JournaledControlService(const std::wstring& name, ServiceAction action, DWORD limitMs) {
  const int target = action == ServiceAction::Start ? kRunning : kStopped;
  // A service already in the target state is not journaled, but the control call is still made.
  if (ServiceState(name) != target && !Record(name, 0, target)) return false;
  return ControlServiceAndWait(name, action, limitMs);
}

}  // namespace omk
