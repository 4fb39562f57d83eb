#pragma once
// The client's requests to the assistance interface. Each call is
// synchronous and meant for a worker thread; a failed request gives an
// empty reply, which every handler ignores.
//
// Sign-in and sign-up are form posts: HTTP/1.0, a 10 s read time-out, the
// content type "application/x-www-form-urlencoded " sent with its trailing
// blank, a browser's user agent, the reply decoded as UTF-8. The message
// query is a GET on a direct connection with the agent "htmlcopy 0.4b",
// always reloaded, the reply decoded from the ANSI code page.
#include <string>

#include "platform/http/HttpClient.h"

namespace omk {

PostOptions AssistPostOptions();

// Fields "email_or_username", "password", values exactly as typed.
std::wstring PostSignIn(const std::wstring& interfaceHost, const std::wstring& userOrEmail,
                        const std::wstring& password);
// Fields "username", "email", "password", values exactly as typed.
std::wstring PostSignUp(const std::wstring& interfaceHost, const std::wstring& userName, const std::wstring& email,
                        const std::wstring& password);
// GET of the client's message query address (it carries the token).
std::wstring GetClientMessages(const std::wstring& address);

}  // namespace omk
