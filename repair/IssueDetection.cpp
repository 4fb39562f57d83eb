/*
 * Maps each fix type to its detector and turns any failure into an Unknown answer with a reason,
 * so one broken check cannot end a scan. Fix types with no check get a fixed sentence that says
 * why the system cannot show the problem.
 */
#include "repair/IssueDetection.h"

#include "platform/DiagnosticLog.h"
#include "repair/Detectors.h"

namespace omk {
namespace {

// An Unknown finding whose evidence is the given reason.
Detection Undetectable(const wchar_t* why) { return {DetectState::Unknown, why}; }

Detection RunDetector(TIssueType type) {
  switch (type) {
    case itTaskMgrDisabled: return DetectTaskMgrDisabled();
    case itRegeditDisabled: return DetectRegeditDisabled();
    // Both icon fix types share the icon cache check.
    case itICONError:
    case itTaskbarIconError: return DetectIconCache();
    case itIconArrow: return DetectIconArrow();
    case itNODefBrowser: return DetectNoDefaultBrowser();
    case itIETitleError: return DetectBrowserTitle();
    case itIESmall: return DetectBrowserWindowSmall();
    case itNameSpace: return DetectNamespace();
    case itUpdateError: return DetectUpdateStore();
    case itLowerMem: return DescribeMemoryLoad();
    case itIELinkError:
    case itIEFreeze:
      return Undetectable(L"Whether the browser's libraries work cannot be seen without running the browser.");
    case itIESlow: return Undetectable(L"Which add-on slows the browser cannot be told from its settings.");
    case itDNSError: return Undetectable(L"Name resolution faults show only when a name is looked up on the network.");
    case itSpeedSlow:
    case itBootSlow:
    case itRenewPC: return Undetectable(L"Slowness has many causes that no single setting shows.");
    // Also taken for itUnknown and for any value outside the enum.
    default: return Undetectable(L"There is no check for this problem.");
  }
}

}  // namespace

Detection DetectIssue(TIssueType type) {
  try {
    return RunDetector(type);
  } catch (...) {
    LogCaughtException(L"detector " + IssueTypeName(type));
    return Undetectable(L"The check failed unexpectedly.");
  }
}

const wchar_t* DetectStateName(DetectState state) {
  switch (state) {
    case DetectState::Present: return L"present";
    case DetectState::Absent: return L"absent";
    // Also taken for Unknown and for any state value outside the enum.
    default: return L"unknown";
  }
}

}  // namespace omk
