/*
 * Turns a browser address into the action the main or topic window takes, through substring tests
 * in which the first match wins; only the interface-root test folds case.
 */
#include "assist/NavigationRules.h"

#include "platform/TextCase.h"

namespace omk {
namespace {

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

}  // namespace

TMainNavigation ClassifyMainNavigation(const std::wstring& url, const std::wstring& interfaceRoot, bool hasToken) {
  // The whole address must equal the root, with a token known and a non-empty root. The reopened
  // "root?token=t" no longer equals it, so it falls through to the later tests.
  if (hasToken && !interfaceRoot.empty() && FoldCase(url) == FoldCase(interfaceRoot)) {
    return TMainNavigation::ReopenWithToken;
  }
  // The order decides mixed addresses: "/ask/screenshot?signin" is Screenshot, never SignIn.
  if (Contains(url, L"screenshot")) return TMainNavigation::Screenshot;
  if (Contains(url, L"signout")) return TMainNavigation::SignOut;
  if (Contains(url, L"signup")) return TMainNavigation::Register;
  if (Contains(url, L"signin")) return TMainNavigation::SignIn;
  if (Contains(url, L"/topic/")) return TMainNavigation::Topic;
  return TMainNavigation::Proceed;
}

TTopicNavigation ClassifyTopicNavigation(const std::wstring& url) {
  TTopicNavigation result;
  if (Contains(url, L"googleadservices.com")) {
    result.action = TTopicAction::OpenOutside;
    return result;
  }
  // This is set apart from the action, so an edit address can also carry Register or SignIn.
  result.editTopic = Contains(url, L"to=modify_topic");
  if (Contains(url, L"signup")) {
    result.action = TTopicAction::Register;
  } else if (Contains(url, L"signin")) {
    result.action = TTopicAction::SignIn;
  }
  return result;
}

}  // namespace omk
