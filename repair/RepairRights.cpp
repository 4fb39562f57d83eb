#include "repair/RepairRights.h"

namespace omk {

bool RepairNeedsAdministrator(TIssueType type) {
  switch (type) {
    // The user's own policies, browser settings and the memory of the
    // user's processes.
    case itTaskMgrDisabled:
    case itRegeditDisabled:
    case itIESmall:
    case itIETitleError:
    case itLowerMem:
      return false;
    default:
      return true;
  }
}

}  // namespace omk
