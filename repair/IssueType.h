#pragma once
// The fix type of an issue: it selects the repair routine. The numbers are
// used throughout the program (the problem pages group issues by them).
#include <cstdint>
#include <string>

namespace omk {

enum TIssueType : uint8_t {
  itUnknown = 0,
  itIELinkError = 1,
  itDNSError = 2,
  itIESlow = 3,
  itNODefBrowser = 4,
  itICONError = 5,
  itSpeedSlow = 6,
  itLowerMem = 7,
  itTaskMgrDisabled = 8,
  itRegeditDisabled = 9,
  itBootSlow = 10,
  itRenewPC = 11,
  itIESmall = 12,
  itIEFreeze = 13,
  itIETitleError = 14,
  itNameSpace = 15,
  itIconArrow = 16,
  itUpdateError = 17,
  itTaskbarIconError = 18,
};

// The fix type named by text, matched exactly with letter case;
// itUnknown when no identifier matches.
TIssueType ParseIssueType(const std::wstring& text);
// The identifier of a fix type; empty for itUnknown and unknown values.
std::wstring IssueTypeName(TIssueType type);

}  // namespace omk
