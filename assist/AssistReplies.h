#pragma once
// What the client reads from the assistance interface's replies. Every reply
// is one JSON object; "code" is read as text, so the number 1 and the text
// "1" mean the same. A reply that is empty, no JSON object, or lacks a member
// the outcome needs is Ignored: the state before the request stays.
#include <string>

namespace omk {

enum class TAssistOutcome {
  Ignored,   // nothing to act on
  Accepted,  // sign-in: the token is known; sign-up: the account exists
  Refused,   // the server's message is shown to the user unchanged
};

struct TAssistReply {
  TAssistOutcome outcome = TAssistOutcome::Ignored;
  std::wstring token;    // sign-in, Accepted
  std::wstring message;  // Refused: "meg"
};

TAssistReply ReadSignInReply(const std::wstring& reply);
TAssistReply ReadSignUpReply(const std::wstring& reply);

enum class TMessageOutcome {
  Ignored,       // nothing to act on
  TokenExpired,  // "code" "0": the client forgets its token
  NoMessages,    // a valid token and nothing waiting
  NewMessages,   // at least one message waits: the shown page is reloaded
};

TMessageOutcome ReadClientMessageReply(const std::wstring& reply);

}  // namespace omk
