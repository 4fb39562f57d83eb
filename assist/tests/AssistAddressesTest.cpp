/*
 * Checks the pure address builders. Each operation or page is a fixed path and query appended to
 * the host or site string as given, including its trailing slash. WithCommandLineToken joins the
 * token with "?" or "&", depending on whether the address already has a query.
 */
#include <gtest/gtest.h>

#include "assist/AssistAddresses.h"

namespace omk {

TEST(AssistAddresses, OperationsAndPagesHangOffTheirHost) {
  const std::wstring host = L"http://assist.example/", site = L"http://ask.example/";
  EXPECT_EQ(SignInAddress(host), L"http://assist.example/interface.php?to=signin");
  EXPECT_EQ(SignUpAddress(host), L"http://assist.example/interface.php?to=signup");
  EXPECT_EQ(ClientMessageAddress(site, L"t0k"), L"http://ask.example/interface.php?to=message&token=t0k");
  EXPECT_EQ(StartPageAddress(site), L"http://ask.example/?WRC");
  EXPECT_EQ(PasswordRecoveryAddress(site), L"http://ask.example/index.php?to=forgot");
  EXPECT_EQ(NewTopicAddress(site), L"http://ask.example/new-topic");
  EXPECT_EQ(WithRootToken(host, L"t0k"), L"http://assist.example/?token=t0k");
}

TEST(AssistAddresses, CommandLinePageTakesTheTokenAfterQuestionMarkOrAmpersand) {
  struct Case {
    const wchar_t* address;
    const wchar_t* token;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"http://ask.example/new-topic", L"abc", L"http://ask.example/new-topic?token=abc"},
      {L"http://ask.example/topic/7?from=message", L"abc", L"http://ask.example/topic/7?from=message&token=abc"},
      {L"http://ask.example/?", L"abc", L"http://ask.example/?&token=abc"},
      {L"http://ask.example/new-topic", L"", L"http://ask.example/new-topic"},
  };
  // An empty token leaves the address unchanged. A bare trailing "?" still counts as an existing
  // query, so the result is "?&token=abc".
  for (const Case& c : cases) EXPECT_EQ(WithCommandLineToken(c.address, c.token), c.expected) << c.address;
}

}  // namespace omk
