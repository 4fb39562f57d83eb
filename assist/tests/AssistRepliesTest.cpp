/*
 * Feeds sample server replies to the JSON readers and checks the outcome, token and message of
 * each. A code of 1 counts whether it is written as a number or as text. Any other code that comes
 * with a "meg" text is a refusal that carries that text, and without "meg" the reply is Ignored.
 * Anything that is not an object with a code, including HTML and empty text, reads as Ignored.
 */
#include <gtest/gtest.h>

#include "assist/AssistReplies.h"

namespace omk {

TEST(AssistReplies, SignInAndSignUpReadCodeAsText) {
  struct Case {
    const wchar_t* reply;
    TAssistOutcome signIn;
    TAssistOutcome signUp;
    const wchar_t* token;
    const wchar_t* message;
  };
  using O = TAssistOutcome;
  // Sign-up is accepted on code 1 alone. Sign-in also needs a non-empty token given as text or as
  // a number, and a number such as 4711 comes back as its decimal text.
  const Case cases[] = {
      {LR"({"code":1,"token":"t-1"})", O::Accepted, O::Accepted, L"t-1", L""},
      {LR"({"code":"1","token":"t-2"})", O::Accepted, O::Accepted, L"t-2", L""},
      {LR"({"code":"1"})", O::Ignored, O::Accepted, L"", L""},  // a sign-in without a token is no sign-in
      // Nor is one whose token is no text.
      {LR"({"code":1,"token":{"value":"t-3"}})", O::Ignored, O::Accepted, L"", L""},
      {LR"({"code":1,"token":["t-3"]})", O::Ignored, O::Accepted, L"", L""},
      {LR"({"code":1,"token":null})", O::Ignored, O::Accepted, L"", L""},
      {LR"({"code":1,"token":""})", O::Ignored, O::Accepted, L"", L""},
      {LR"({"code":1,"token":4711})", O::Accepted, O::Accepted, L"4711", L""},
      {LR"({"code":0,"meg":"Wrong \u00e9 password & name"})", O::Refused, O::Refused, L"",
       L"Wrong \u00e9 password & name"},
      {LR"({"code":"2","meg":"Taken"})", O::Refused, O::Refused, L"", L"Taken"},
      {LR"({"code":0})", O::Ignored, O::Ignored, L"", L""},
      {LR"({"token":"t"})", O::Ignored, O::Ignored, L"", L""},
      {LR"(["code",1])", O::Ignored, O::Ignored, L"", L""},
      {L"<html>502</html>", O::Ignored, O::Ignored, L"", L""},
      {L"", O::Ignored, O::Ignored, L"", L""},
  };
  for (const Case& c : cases) {
    const TAssistReply in = ReadSignInReply(c.reply);
    EXPECT_EQ(in.outcome, c.signIn) << c.reply;
    EXPECT_EQ(in.token, c.token) << c.reply;
    EXPECT_EQ(in.message, c.message) << c.reply;
    const TAssistReply up = ReadSignUpReply(c.reply);
    EXPECT_EQ(up.outcome, c.signUp) << c.reply;
    // For sign-up, only the refused cases have their message checked; the token and message of
    // other outcomes are left unchecked.
    if (c.signUp == O::Refused) EXPECT_EQ(up.message, c.message) << c.reply;
  }
}

TEST(AssistReplies, MessageReplyExpiresTheTokenOnlyForCodeZero) {
  struct Case {
    const wchar_t* reply;
    TMessageOutcome expected;
  };
  using M = TMessageOutcome;
  // Only code 0, as a number or as text, expires the token. Any other code needs "meg" to be an
  // array: an empty array gives NoMessages and a non-empty one gives NewMessages. Otherwise the
  // reply is Ignored.
  const Case cases[] = {
      {LR"({"code":"0","meg":[]})", M::TokenExpired},
      {LR"({"code":0})", M::TokenExpired},
      {LR"({"code":1,"meg":[{"topic_id":3}]})", M::NewMessages},
      {LR"({"code":"ok","meg":[{},{}]})", M::NewMessages},
      {LR"({"code":1,"meg":[]})", M::NoMessages},
      {LR"({"code":1,"meg":"none"})", M::Ignored},
      {LR"({"meg":[{}]})", M::Ignored},
      {L"not json", M::Ignored},
      {L"", M::Ignored},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadClientMessageReply(c.reply), c.expected) << c.reply;
}

}  // namespace omk
