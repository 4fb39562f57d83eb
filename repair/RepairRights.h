#pragma once
// Which repairs change what only an administrator may change (machine-wide
// registry keys, services, devices, system libraries).
#include "repair/IssueType.h"

namespace omk {

bool RepairNeedsAdministrator(TIssueType type);

}  // namespace omk
