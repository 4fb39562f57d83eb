#include "assist/AssistReplies.h"

#include "platform/Json.h"

namespace omk {
namespace {

// A refusal or acceptance read from a sign-in or sign-up reply; with
// needsToken an acceptance without a token is ignored.
TAssistReply ReadAccountReply(const std::wstring& reply, bool needsToken) {
  TAssistReply result;
  const JsonDocument doc = JsonDocument::Parse(reply);
  const JsonValue root = doc.Root();
  if (!root.IsObject() || !root["code"].Exists()) return result;
  if (root.ReadText("code") == L"1") {
    // A token is text (a number reads as its digits); an empty one, one of
    // another type or none at all makes no sign-in.
    const JsonValue token = root["token"];
    if (needsToken && (!(token.IsString() || token.IsNumber()) || token.AsText().empty())) return result;
    result.outcome = TAssistOutcome::Accepted;
    result.token = root.ReadText("token");
    return result;
  }
  if (!root["meg"].Exists()) return result;
  result.outcome = TAssistOutcome::Refused;
  result.message = root.ReadText("meg");
  return result;
}

}  // namespace

TAssistReply ReadSignInReply(const std::wstring& reply) { return ReadAccountReply(reply, true); }

TAssistReply ReadSignUpReply(const std::wstring& reply) { return ReadAccountReply(reply, false); }

TMessageOutcome ReadClientMessageReply(const std::wstring& reply) {
  const JsonDocument doc = JsonDocument::Parse(reply);
  const JsonValue root = doc.Root();
  if (!root.IsObject() || !root["code"].Exists()) return TMessageOutcome::Ignored;
  if (root.ReadText("code") == L"0") return TMessageOutcome::TokenExpired;
  const JsonValue messages = root["meg"];
  if (!messages.IsArray()) return TMessageOutcome::Ignored;
  return messages.Count() > 0 ? TMessageOutcome::NewMessages : TMessageOutcome::NoMessages;
}

}  // namespace omk
