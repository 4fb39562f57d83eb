// The client's requests against the real stand-in server (run by
// with_devserver.sh, which gives its port in OMK_DEVSERVER_PORT, makes the
// account "J\u00f6rg Tester" with the password "a b&c\u00e9" before the
// first test and queues a message for it before the second).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "assist/AssistReplies.h"
#include "assist/TPostCheckThread.h"
#include "assist/TPostLoginThread.h"
#include "assist/TPostThread.h"
#include "assist/tests/RunWorker.h"

namespace omk {
namespace {

std::wstring Root() {
  const char* port = std::getenv("OMK_DEVSERVER_PORT");
  return L"http://127.0.0.1:" + std::to_wstring(port ? std::atoi(port) : 0);
}
std::wstring InterfaceHost() { return Root() + L"/assist/"; }
std::wstring Site() { return Root() + L"/ask/"; }

const wchar_t kUser[] = L"J\u00f6rg Tester";
const wchar_t kEmail[] = L"joerg@example.org";
const wchar_t kPassword[] = L"a b&c\u00e9";

TAssistReply SignIn(const std::wstring& who, const std::wstring& password) {
  const auto out = test::RunWorker(new assist::TPostLoginThread(InterfaceHost(), who, password));
  EXPECT_TRUE(out.ended && out.onUiThread);
  return ReadSignInReply(out.reply);
}

TMessageOutcome Messages(const std::wstring& token) {
  const auto out = test::RunWorker(new assist::TPostCheckThread(Site(), token));
  EXPECT_TRUE(out.ended && out.onUiThread);
  return ReadClientMessageReply(out.reply);
}

}  // namespace

TEST(AssistWithServerTest, AccountsAndTokens) {
  ASSERT_NE(std::getenv("OMK_DEVSERVER_PORT"), nullptr) << "run through with_devserver.sh";
  // The account the server made from the shell's own bytes: the blank, the
  // ampersand and the non-ASCII letters arrived as they were typed.
  for (const wchar_t* who : {kUser, kEmail}) {
    const TAssistReply in = SignIn(who, kPassword);
    EXPECT_EQ(in.outcome, TAssistOutcome::Accepted) << who;
    EXPECT_FALSE(in.token.empty()) << who;
  }
  const TAssistReply wrong = SignIn(kUser, L"a b&c");
  EXPECT_EQ(wrong.outcome, TAssistOutcome::Refused);
  EXPECT_EQ(wrong.message, L"The user name or password is incorrect.");

  // A new account through the client, then its sign-in with the e-mail address.
  const auto made = test::RunWorker(
      new assist::TPostThread(InterfaceHost(), L"\u0160imon Z", L"simon@example.org", L"pass word&\u4e2d"));
  EXPECT_EQ(ReadSignUpReply(made.reply).outcome, TAssistOutcome::Accepted) << made.reply;
  const TAssistReply simon = SignIn(L"simon@example.org", L"pass word&\u4e2d");
  ASSERT_EQ(simon.outcome, TAssistOutcome::Accepted);
  const auto again = test::RunWorker(
      new assist::TPostThread(InterfaceHost(), L"\u0160imon Z", L"simon@example.org", L"pass word&\u4e2d"));
  EXPECT_EQ(ReadSignUpReply(again.reply).outcome, TAssistOutcome::Refused) << again.reply;
  const auto empty = test::RunWorker(new assist::TPostThread(InterfaceHost(), L"", L"", L""));
  const TAssistReply emptyReply = ReadSignUpReply(empty.reply);
  EXPECT_EQ(emptyReply.outcome, TAssistOutcome::Refused);
  EXPECT_FALSE(emptyReply.message.empty());

  EXPECT_EQ(Messages(simon.token), TMessageOutcome::NoMessages);
  EXPECT_EQ(Messages(L"no-such-token"), TMessageOutcome::TokenExpired);
}

TEST(AssistWithServerTest, WaitingMessageAsksForAReload) {
  ASSERT_NE(std::getenv("OMK_DEVSERVER_PORT"), nullptr) << "run through with_devserver.sh";
  const TAssistReply in = SignIn(kEmail, kPassword);
  ASSERT_EQ(in.outcome, TAssistOutcome::Accepted);
  EXPECT_EQ(Messages(in.token), TMessageOutcome::NewMessages);
}

}  // namespace omk
