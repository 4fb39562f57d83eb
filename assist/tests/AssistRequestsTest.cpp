// The client's requests as they reach a server, byte for byte, and what a
// failed request gives.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "assist/AssistRequests.h"
#include "assist/AssistAddresses.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace omk {

using test::BodyOf;
using test::HeaderOf;
using test::LocalHttpServer;

namespace {

// Everything before the first CRLF, for example "POST /assist/interface.php?to=signin HTTP/1.0".
std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// The local server's own address with the /assist/ path, used as the interface host.
std::wstring HostOf(const LocalHttpServer& server) { return server.Url("/assist/"); }

}  // namespace

TEST(AssistRequests, SignInAndSignUpGoOutExactlyAsTyped) {
  struct Case {
    const char* what;
    bool signUp;
    std::string requestLine;
    std::string body;
  };
  // The expected bodies show the form encoding. Spaces become "+", while "&", "@" and "~" are
  // percent-escaped, and "*-._" pass unchanged. Non-ASCII letters go out as percent-escaped UTF-8
  // ("ö" as %C3%B6). The name's leading and trailing blanks are kept.
  const Case cases[] = {
      {"sign-in", false, "POST /assist/interface.php?to=signin HTTP/1.0",
       "email_or_username=+J%C3%B6rg+&password=a+b%26c%C3%A9*-._%7E"},
      {"sign-up", true, "POST /assist/interface.php?to=signup HTTP/1.0",
       "username=+J%C3%B6rg+&email=j%40example.org&password=a+b%26c%C3%A9*-._%7E"},
  };
  for (const Case& c : cases) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    // The reply body is raw UTF-8 bytes, so the expected wide string checks that the client
    // decodes it rather than widening each byte.
    server.SetOkReply("{\"code\":1,\"token\":\"\xC3\xA9t\"}");
    const std::wstring reply = c.signUp ? PostSignUp(HostOf(server), L" J\u00f6rg ", L"j@example.org", L"a b&c\u00e9*-._~")
                                        : PostSignIn(HostOf(server), L" J\u00f6rg ", L"a b&c\u00e9*-._~");
    EXPECT_EQ(reply, L"{\"code\":1,\"token\":\"\u00e9t\"}") << c.what;  // decoded as UTF-8
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u) << c.what;
    const std::string& request = requests[0];
    EXPECT_EQ(RequestLine(request), c.requestLine) << c.what;
    // The trailing blank is part of the expected header value, so it must be sent exactly that
    // way.
    EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/x-www-form-urlencoded ") << c.what;
    EXPECT_EQ(HeaderOf(request, "User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)")
        << c.what;
    EXPECT_EQ(BodyOf(request), c.body) << c.what;
  }
}

TEST(AssistRequests, MessageQueryIsADirectGetWithItsOwnAgent) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("{\"code\":1,\"meg\":[]}");
  const std::wstring reply = GetClientMessages(ClientMessageAddress(server.Url("/ask/"), L"tk1"));
  EXPECT_EQ(reply, L"{\"code\":1,\"meg\":[]}");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Only the first 48 characters are compared, which leaves the HTTP version after "HTTP" open.
  EXPECT_EQ(RequestLine(requests[0]).substr(0, 48), "GET /ask/interface.php?to=message&token=tk1 HTTP");
  EXPECT_EQ(HeaderOf(requests[0], "User-Agent"), "htmlcopy 0.4b");
  bool found = true;
  // found starts true, so the check passes only if HeaderOf reports the header as absent.
  HeaderOf(requests[0], "Accept-Charset", &found);
  EXPECT_FALSE(found) << "no extra header";
}

TEST(AssistRequests, FailuresGiveAnEmptyReply) {
  // Nothing listens on this port, so every call fails at connect and must still return an empty
  // string.
  const std::wstring dead = L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/";
  EXPECT_EQ(PostSignIn(dead, L"u", L"p"), L"");
  EXPECT_EQ(PostSignUp(dead, L"u", L"e", L"p"), L"");
  EXPECT_EQ(GetClientMessages(ClientMessageAddress(dead, L"t")), L"");

  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  // Content-Length 11 covers exactly the 10 characters of {"code":1} plus "x". A 500 status with
  // that body must still give an empty reply, so the status line decides success, not the body.
  server.SetReply("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 11\r\n\r\n{\"code\":1}x");
  EXPECT_EQ(PostSignIn(HostOf(server), L"u", L"p"), L"");
  EXPECT_EQ(GetClientMessages(ClientMessageAddress(server.Url("/ask/"), L"t")), L"");
}

}  // namespace omk
