/*
 * Maps each issue type to the repair routines it runs, in the order they run. The names stored
 * beside the routines identify the steps. Two wrappers fix RunSweepsuite's mode so that it fits
 * the one-argument routine signature FixStep holds.
 */
#include "repair/FixRoutines.h"

namespace omk {
namespace {

// Each binds one mode, so RunSweepsuite fits FixStep's function pointer.
bool SweepsuiteOneKeyClean(TFixObject& issue) { return RunSweepsuite(issue, SweepsuiteMode::OneKeyClean); }
bool SweepsuiteBootStartup(TFixObject& issue) { return RunSweepsuite(issue, SweepsuiteMode::BootStartup); }

}  // namespace

std::vector<FixStep> FixStepsFor(TIssueType type) {
  switch (type) {
    case itIELinkError: return {{L"FixIELinkError", FixIELinkError}};
    case itDNSError: return {{L"FixDNSError", FixDNSError}};
    case itIESlow: return {{L"FixIESlow", FixIESlow}};
    case itNODefBrowser: return {{L"FixNODefBrowser", FixNODefBrowser}};
    case itICONError: return {{L"FixICONError", FixICONError}};
    case itSpeedSlow: return {{L"RunSweepsuite(OneKeyClean)", SweepsuiteOneKeyClean}};
    case itLowerMem: return {{L"FixLowerMem", FixLowerMem}};
    case itTaskMgrDisabled: return {{L"FixTaskMgrDisabled", FixTaskMgrDisabled}};
    case itRegeditDisabled: return {{L"FixRegeditDisabled", FixRegeditDisabled}};
    case itBootSlow: return {{L"RunSweepsuite(BootStartup)", SweepsuiteBootStartup}};
    case itRenewPC: return {{L"FixRenewPC", FixRenewPC}};
    case itIESmall: return {{L"FixIESmall", FixIESmall}};
    // The library re-registration completes before the add-on sweep starts.
    case itIEFreeze: return {{L"FixIELinkError", FixIELinkError}, {L"FixIESlow", FixIESlow}};
    case itIETitleError: return {{L"FixIETitleError", FixIETitleError}};
    case itNameSpace: return {{L"FixNameSpace", FixNameSpace}};
    case itIconArrow: return {{L"FixIconArrow", FixIconArrow}};
    case itUpdateError: return {{L"FixUpdateError", FixUpdateError}};
    case itTaskbarIconError: return {{L"FixTaskbarIconError", FixTaskbarIconError}};
    // Any type without a case, itUnknown among them, runs no step.
    default: return {};
  }
}

}  // namespace omk
