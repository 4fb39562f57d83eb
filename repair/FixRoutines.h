#pragma once
// The repair routines, one per kind of repair, and the table that says which
// of them a fix type runs. Each routine handles its own failures; the engine
// ignores their results.
#include <vector>

#include "repair/IssueType.h"

namespace omk {

class TFixObject;

enum class SweepsuiteMode { OneKeyClean, BootStartup };

bool FixIELinkError(TFixObject& issue);
bool FixDNSError(TFixObject& issue);
bool FixIESlow(TFixObject& issue);
bool FixNODefBrowser(TFixObject& issue);
bool FixICONError(TFixObject& issue);
bool RunSweepsuite(TFixObject& issue, SweepsuiteMode mode);
bool FixLowerMem(TFixObject& issue);
bool FixTaskMgrDisabled(TFixObject& issue);
bool FixRegeditDisabled(TFixObject& issue);
bool FixRenewPC(TFixObject& issue);
bool FixIESmall(TFixObject& issue);
bool FixIETitleError(TFixObject& issue);
bool FixNameSpace(TFixObject& issue);
bool FixIconArrow(TFixObject& issue);
bool FixUpdateError(TFixObject& issue);
bool FixTaskbarIconError(TFixObject& issue);

// One step of a repair: a routine and its name (for tests and diagnostics).
struct FixStep {
  const wchar_t* Name;
  bool (*Run)(TFixObject& issue);
};

// The routines a fix type runs, in order; none for itUnknown and values
// outside the table.
std::vector<FixStep> FixStepsFor(TIssueType type);

}  // namespace omk
