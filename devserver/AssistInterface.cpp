/*
 * Answers the assistance site's interface requests with JSON strings, choosing sign-in, sign-up or
 * the message list by the query field "to". Every answer carries "code" 1 for success or 0 for a
 * refusal, with the reason or the list under "meg". State lives in DevStore: sign-in hands out a
 * token, and the message query turns that token back into a user.
 */
#include "devserver/AssistInterface.h"

#include <nlohmann/json.hpp>

#include "devserver/ForumInterface.h"

namespace omk::dev {
namespace {

using nlohmann::json;

// Dumps compactly with non-ASCII text kept as is. Invalid UTF-8 in stored text is replaced instead
// of making dump throw.
std::string Reply(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
std::string Refused(const std::string& why) { return Reply(json{{"code", 0}, {"meg", why}}); }

// An empty token from the store means the name or password did not match.
std::string SignIn(DevStore& store, const FormFields& body) {
  std::string token = store.SignIn(FieldValue(body, "email_or_username"), FieldValue(body, "password"));
  if (token.empty()) return Refused("The user name or password is incorrect.");
  return Reply(json{{"code", 1}, {"token", token}});
}

// The checks run in order and the first failure is returned; a 5-character password, for example,
// is refused before the store is asked. A non-empty string from the store is its own refusal
// reason.
std::string SignUp(DevStore& store, const FormFields& body) {
  const std::string username = FieldValue(body, "username");
  const std::string email = FieldValue(body, "email");
  const std::string password = FieldValue(body, "password");
  if (username.empty()) return Refused("Please enter a user name.");
  if (!LooksLikeEmail(email)) return Refused("Please enter a valid e-mail address.");
  if (password.size() < 6) return Refused("The password must have at least 6 characters.");
  std::string why = store.SignUp(username, email, password);
  return why.empty() ? Reply(json{{"code", 1}}) : Refused(why);
}

std::string Messages(DevStore& store, const FormFields& query, const std::string& siteBase) {
  int64_t user = store.UserOfToken(FieldValue(query, "token"));
  if (user == 0) return Reply(json{{"code", 0}, {"meg", json::array()}});
  json list = json::array();
  for (const AssistMessage& m : store.WaitingMessages(user)) {
    list.push_back(json{{"topic_title", m.title},
                        {"topic_url", siteBase + "topic/" + std::to_string(m.topicId) + "?from=message"},
                        {"topic_create_date", m.created},
                        {"topic_id", m.topicId}});
  }
  return Reply(json{{"code", 1}, {"meg", list}});
}

}  // namespace

// A missing or unknown "to" value is refused.
std::string HandleAssistRequest(DevStore& store, const FormFields& query, const FormFields& body,
                                const std::string& siteBase) {
  const std::string op = FieldValue(query, "to");
  if (op == "signin") return SignIn(store, body);
  if (op == "signup") return SignUp(store, body);
  if (op == "message") return Messages(store, query, siteBase);
  return Refused("Unknown request.");
}

}  // namespace omk::dev
