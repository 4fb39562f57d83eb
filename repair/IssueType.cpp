/*
 * Converts between fix types and their identifier text through one table indexed by the enum
 * value.
 */
#include "repair/IssueType.h"

namespace omk {
namespace {

// The index is the enum value, so the order must follow TIssueType; slot 0 is null for itUnknown.
const wchar_t* const kNames[] = {
    nullptr,           L"itIELinkError",     L"itDNSError", L"itIESlow",      L"itNODefBrowser",
    L"itICONError",    L"itSpeedSlow",       L"itLowerMem", L"itTaskMgrDisabled", L"itRegeditDisabled",
    L"itBootSlow",     L"itRenewPC",         L"itIESmall",  L"itIEFreeze",    L"itIETitleError",
    L"itNameSpace",    L"itIconArrow",       L"itUpdateError", L"itTaskbarIconError"};
constexpr int kCount = sizeof(kNames) / sizeof(kNames[0]);

}  // namespace

TIssueType ParseIssueType(const std::wstring& text) {
  // Starts at 1, so the null slot is never compared.
  for (int i = 1; i < kCount; ++i) {
    if (text == kNames[i]) return static_cast<TIssueType>(i);
  }
  return itUnknown;
}

std::wstring IssueTypeName(TIssueType type) {
  const int i = static_cast<int>(type);
  // For example, 19 is past the last entry and gives empty text.
  if (i <= 0 || i >= kCount) return {};
  return kNames[i];
}

}  // namespace omk
