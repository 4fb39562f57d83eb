/*
 * Table checks of the two URL classifiers. In the main window, a URL equal to the root (compared
 * without regard to case) is reopened with the token only when a token is held and the URL does
 * not already carry one. The other main-window rules match path words such as screenshot, signout,
 * signup and signin case-sensitively, and the earlier rule wins when a URL holds several. In topic
 * windows, an outside address opens outside even if it contains signin, and a modify_topic page is
 * flagged for editing whatever action follows.
 */
#include <gtest/gtest.h>

#include "assist/NavigationRules.h"

namespace omk {

TEST(NavigationRules, MainWindowRulesInTheirOrder) {
  const std::wstring root = L"http://assist.example/";
  struct Case {
    const wchar_t* url;
    bool token;
    TMainNavigation expected;
  };
  using N = TMainNavigation;
  const Case cases[] = {
      {L"http://assist.example/", true, N::ReopenWithToken},
      {L"HTTP://Assist.Example/", true, N::ReopenWithToken},
      {L"http://assist.example/", false, N::Proceed},
      {L"http://assist.example/?token=abc", true, N::Proceed},  // already carries it: no loop
      {L"http://ask.example/screenshot/signin", true, N::Screenshot},
      {L"http://ask.example/signout?then=signin", true, N::SignOut},
      {L"http://ask.example/signup?from=signin", false, N::Register},
      {L"http://ask.example/signin?next=/topic/3", false, N::SignIn},
      {L"http://ask.example/topic/12?from=message", true, N::Topic},
      {L"http://ask.example/SignIn", false, N::Proceed},  // case-sensitive
      {L"http://ask.example/topics", false, N::Proceed},
      {L"http://ask.example/?WRC", true, N::Proceed},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyMainNavigation(c.url, root, c.token), c.expected) << c.url;
}

TEST(NavigationRules, TopicWindowRules) {
  struct Case {
    const wchar_t* url;
    TTopicAction action;
    bool edit;
  };
  using A = TTopicAction;
  const Case cases[] = {
      {L"http://www.googleadservices.com/click?signin", A::OpenOutside, false},
      {L"http://ask.example/index.php?to=modify_topic&id=3", A::Proceed, true},
      {L"http://ask.example/index.php?to=modify_topic&next=signin", A::SignIn, true},
      {L"http://ask.example/signup?signin", A::Register, false},
      {L"http://ask.example/signin", A::SignIn, false},
      {L"http://ask.example/topic/4", A::Proceed, false},
      {L"http://ask.example/signout", A::Proceed, false},
  };
  // signout simply proceeds here, although the main window treats it as a sign-out.
  for (const Case& c : cases) {
    const TTopicNavigation n = ClassifyTopicNavigation(c.url);
    EXPECT_EQ(n.action, c.action) << c.url;
    EXPECT_EQ(n.editTopic, c.edit) << c.url;
  }
}

}  // namespace omk
