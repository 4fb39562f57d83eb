/*
 * Sends the client's account posts and its message query synchronously through the HTTP client. A
 * failure is logged with its status and becomes an empty reply. A good reply is decoded to text:
 * as UTF-8 for the posts and from the ANSI code page for the query.
 */
#include "assist/AssistRequests.h"

#include "assist/AssistAddresses.h"
#include "platform/DiagnosticLog.h"
#include "platform/http/ReplyText.h"

namespace omk {
namespace {

// The what argument names the request in the log; for example, a failed sign-in with status 500
// logs "assistance sign-in" and "the request failed (status 500)".
std::wstring PostForm(const std::wstring& url, const std::vector<PostField>& fields, const wchar_t* what) {
  const HttpResult result = HttpPost(url, fields, AssistPostOptions());
  if (result.failed) {
    LogDiagnostic(std::wstring(L"assistance ") + what, L"the request failed (status " + std::to_wstring(result.status) + L")");
    return std::wstring();
  }
  return Utf8ReplyText(result.body);
}

}  // namespace

PostOptions AssistPostOptions() {
  PostOptions options;
  options.agent = L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";
  options.contentType = L"application/x-www-form-urlencoded ";
  options.readTimeoutMs = 10000;
  return options;
}

std::wstring PostSignIn(const std::wstring& interfaceHost, const std::wstring& userOrEmail,
                        const std::wstring& password) {
  return PostForm(SignInAddress(interfaceHost), {{L"email_or_username", userOrEmail}, {L"password", password}},
                  L"sign-in");
}

std::wstring PostSignUp(const std::wstring& interfaceHost, const std::wstring& userName, const std::wstring& email,
                        const std::wstring& password) {
  return PostForm(SignUpAddress(interfaceHost),
                  {{L"username", userName}, {L"email", email}, {L"password", password}}, L"sign-up");
}

// Unlike the posts, this uses DirectGetOptions and not AssistPostOptions, so the browser agent and
// the read time-out do not apply here.
std::wstring GetClientMessages(const std::wstring& address) {
  const HttpResult result = HttpGet(address, DirectGetOptions(L"htmlcopy 0.4b"));
  if (result.failed) {
    LogDiagnostic(L"assistance message query", L"the request failed (status " + std::to_wstring(result.status) + L")");
    return std::wstring();
  }
  return AnsiReplyText(result.body);
}

}  // namespace omk
