// The client against servers that do not play along: every request ends,
// bounded by its deadline and its length limit, whatever the server does;
// posts take the user's proxy and follow a forum that moved to https.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/DiagnosticLog.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

using test::HeadOf;
using test::LocalHttpServer;

constexpr DWORD kShortTimeoutMs = 300;

std::string Head(const std::string& status, const std::string& more = "") {
  return "HTTP/1.1 " + status + "\r\n" + more + "\r\n";
}

// One kind of request the programs make, with short limits.
struct Call {
  const char* name;
  std::function<HttpResult(const std::wstring& url)> send;
};

const Call kCalls[] = {
    {"document GET",
     [](const std::wstring& url) {
       GetOptions o = DocumentGetOptions();
       o.readTimeoutMs = kShortTimeoutMs;
       return HttpGet(url, o);
     }},
    {"form POST",
     [](const std::wstring& url) {
       PostOptions o;
       o.readTimeoutMs = kShortTimeoutMs;
       return HttpPost(url, {{L"a", L"1"}}, o);
     }},
};

TEST(HostileServer, EveryRequestEndsInFailureWhateverTheServerDoes) {
  struct Behaviour {
    const char* name;
    std::function<void(LocalHttpServer&)> play;
  } behaviours[] = {
      {"silent", [](LocalHttpServer& s) { s.SetStallingReply(""); }},
      {"head then silent", [](LocalHttpServer& s) { s.SetStallingReply(Head("200 OK", "Content-Length: 10\r\n")); }},
      // A byte every 100 ms: each wait is short, the whole never ends in time.
      {"trickle", [](LocalHttpServer& s) { s.SetTricklingReply(Head("200 OK", "Content-Length: 100\r\n") + std::string(100, 'x'), 100); }},
      {"endless body", [](LocalHttpServer& s) { s.SetEndlessReply(Head("200 OK")); }},
      {"announced 100 MB", [](LocalHttpServer& s) { s.SetEndlessReply(Head("200 OK", "Content-Length: 104857600\r\n")); }},
      {"endless head", [](LocalHttpServer& s) { s.SetEndlessReply("HTTP/1.1 200 OK\r\nX-Filler: "); }},
      {"cut in the middle", [](LocalHttpServer& s) { s.SetReply(Head("200 OK", "Content-Length: 10\r\n") + "abc"); }},
      {"error status", [](LocalHttpServer& s) { s.SetReply(Head("500 Internal Server Error", "Content-Length: 2\r\n") + "{}"); }},
      {"hangs up", [](LocalHttpServer& s) { s.SetReply(""); }},
  };
  for (const Call& call : kCalls) {
    for (const Behaviour& b : behaviours) {
      SCOPED_TRACE(std::string(call.name) + ", " + b.name);
      LocalHttpServer server;
      ASSERT_TRUE(server.Listening());
      b.play(server);
      const HttpResult result = call.send(server.Url("/x"));
      EXPECT_TRUE(result.failed);
    }
  }
  // Bytes without a status line: WinINet reads them as a reply of the
  // oldest HTTP (the callers' readers refuse such a body); the post fails.
  {
    LocalHttpServer server;
    server.SetReply("SSH-2.0-OpenSSH\r\n\r\n");
    EXPECT_TRUE(kCalls[1].send(server.Url("/x")).failed);
  }
  // A refused connection, for both.
  for (const Call& call : kCalls) {
    SCOPED_TRACE(call.name);
    const std::string url = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/x";
    EXPECT_TRUE(call.send(std::wstring(url.begin(), url.end())).failed);
  }
}

TEST(HostileServer, RepliesWithinTheLimitStillArrive) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  const std::string body(kDocumentReplyLimit, 'y');
  server.SetOkReply(body);
  // Time enough to read the limit in the documents' 1 KB blocks on a busy
  // machine: what is tested here is the limit, not the deadline.
  GetOptions get = DocumentGetOptions();
  get.readTimeoutMs = 20000;
  PostOptions post;
  post.readTimeoutMs = 20000;
  const HttpResult results[] = {HttpGet(server.Url("/x"), get), HttpPost(server.Url("/x"), {{L"a", L"1"}}, post)};
  for (const HttpResult& result : results) {
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.body.size(), body.size());
  }
  // A chunked reply whose last chunk ends the reply before the server hangs up.
  server.SetStallingReply(Head("200 OK", "Transfer-Encoding: chunked\r\n") + "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
  PostOptions o;
  o.readTimeoutMs = 5000;
  const HttpResult chunked = HttpPost(server.Url("/x"), {{L"a", L"1"}}, o);
  EXPECT_FALSE(chunked.failed);
  EXPECT_EQ(chunked.body, "abcde");
}

TEST(HostileServer, GetRedirectLoopsEndAtTheLimitAndRedirectsWithinItArrive) {
  GetOptions o = DocumentGetOptions();
  o.readTimeoutMs = 30000;  // the loop ends at its limit, long before this
  {
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    const std::string self = "http://127.0.0.1:" + std::to_string(server.Port()) + "/loop";
    server.SetReply(Head("302 Found", "Location: " + self + "\r\nContent-Length: 0\r\n"));
    const HttpResult looped = HttpGet(server.Url("/loop"), o);
    EXPECT_TRUE(looped.failed);
    EXPECT_TRUE(looped.body.empty());
    EXPECT_EQ(server.Connections(), 11u) << "the first request and ten redirects";
  }
  // Each followed status, absolute and relative, to the end of a chain.
  for (const char* status : {"301 Moved Permanently", "302 Found", "303 See Other", "307 Temporary Redirect",
                             "308 Permanent Redirect"}) {
    SCOPED_TRACE(status);
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    const std::string absolute = "http://127.0.0.1:" + std::to_string(server.Port()) + "/b";
    server.QueueReplies({Head(status, "Location: " + absolute + "\r\nContent-Length: 0\r\n"),
                         Head(status, "Location: /c?x=1\r\nContent-Length: 0\r\n")});
    server.SetEchoTargetReply();
    const HttpResult moved = HttpGet(server.Url("/a"), o);
    EXPECT_FALSE(moved.failed);
    EXPECT_EQ(moved.body, "/c?x=1");
  }
}

// The diagnostic log's lines for the time of a test.
class LogLines {
 public:
  LogLines() {
    SetDiagnosticSink([this](const std::wstring& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogLines() { SetDiagnosticSink({}); }
  bool Has(const std::wstring& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::wstring& line : lines_)
      if (line.find(text) != std::wstring::npos) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

TEST(HostileServer, APostMovedToHttpsOnItsHostIsSentThereOnceAndNowhereElse) {
  LocalHttpServer plain, secure;
  ASSERT_TRUE(plain.Listening() && secure.Listening());
  LogLines log;
  PostOptions o;
  o.readTimeoutMs = kShortTimeoutMs;
  const std::string moved = "https://127.0.0.1:" + std::to_string(secure.Port()) + "/ovpe_interface.php";
  // The second server speaks no TLS: that the client came to it is what counts.
  for (const char* status : {"301 Moved Permanently", "302 Found", "307 Temporary Redirect", "308 Permanent Redirect"}) {
    SCOPED_TRACE(status);
    const size_t before = secure.Connections();
    plain.SetReply(Head(status, "Location: " + moved + "\r\nContent-Length: 0\r\n"));
    EXPECT_TRUE(HttpPost(plain.Url("/ovpe_interface.php"), {{L"a", L"1"}}, o).failed);
    EXPECT_TRUE(log.Has(L"moved to " + std::wstring(moved.begin(), moved.end()) + L": sent there once more"));
    EXPECT_EQ(secure.Connections(), before + 1);
  }

  // Elsewhere: to another host, to plain http, or by a status that is not followed.
  const std::string elsewhere[][2] = {{"302 Found", "https://other.example/ovpe_interface.php"},
                                      {"302 Found", "http://127.0.0.1:" + std::to_string(secure.Port()) + "/x"},
                                      {"303 See Other", moved}};
  for (const auto& [status, location] : elsewhere) {
    SCOPED_TRACE(status + std::string(" ") + location);
    const size_t before = secure.Connections();
    plain.SetReply(Head(status, "Location: " + location + "\r\nContent-Length: 0\r\n"));
    const HttpResult result = HttpPost(plain.Url("/ovpe_interface.php"), {{L"a", L"1"}}, o);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.redirectedTo, std::wstring(location.begin(), location.end()));
    EXPECT_EQ(secure.Connections(), before);
    EXPECT_TRUE(log.Has(L"the server moved it to " + std::wstring(location.begin(), location.end())));
  }
}

// The user's proxy, set in the Internet settings of the current user for the
// time of a test.
class UserProxy {
 public:
  UserProxy(const std::wstring& server, const std::wstring& bypass) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key_.Put(),
                    nullptr);
    DWORD enable = 1;
    RegSetValueExW(key_.Get(), L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof(enable));
    Set(L"ProxyServer", server);
    Set(L"ProxyOverride", bypass);
  }
  ~UserProxy() {
    DWORD enable = 0;
    RegSetValueExW(key_.Get(), L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof(enable));
    RegDeleteValueW(key_.Get(), L"ProxyServer");
    RegDeleteValueW(key_.Get(), L"ProxyOverride");
  }

 private:
  void Set(const wchar_t* name, const std::wstring& value) {
    RegSetValueExW(key_.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  UniqueRegKey key_;
};

TEST(HostileServer, APlainPostGoesThroughTheUsersProxyWithTheSameBytes) {
  LocalHttpServer proxy, direct;
  ASSERT_TRUE(proxy.Listening() && direct.Listening());
  proxy.SetOkReply("{\"msg\":\"post_topic_complete\"}");
  direct.SetOkReply("{\"msg\":\"post_topic_complete\"}");
  PostOptions o;
  o.agent = L"Agent/1.0";
  o.contentType = L"application/x-www-form-urlencoded ";
  o.readTimeoutMs = 5000;
  const std::vector<PostField> fields = {{L"username", L"a b&c"}};
  ASSERT_FALSE(HttpPost(direct.Url("/ovpe_interface.php?x=1"), fields, o).failed);
  const std::string sentDirectly = direct.Requests().at(0);
  {
    UserProxy settings(L"http=127.0.0.1:" + std::to_wstring(proxy.Port()), L"<local>;<-loopback>");
    const HttpResult result = HttpPost(direct.Url("/ovpe_interface.php?x=1"), fields, o);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.body, "{\"msg\":\"post_topic_complete\"}");
  }
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(direct.Requests().size(), 1u);
  // The whole address on the request line, as a proxy needs; all else the same.
  const std::string viaProxy = proxy.Requests()[0];
  const std::string origin = "http://127.0.0.1:" + std::to_string(direct.Port());
  std::string expected = sentDirectly;
  expected.insert(expected.find(' ') + 1, origin);
  EXPECT_EQ(viaProxy, expected);

  // Without "<-loopback>" the loopback address bypasses the proxy, as on Windows.
  {
    UserProxy settings(L"127.0.0.1:" + std::to_wstring(proxy.Port()), L"");
    EXPECT_FALSE(HttpPost(direct.Url("/ovpe_interface.php?x=1"), fields, o).failed);
  }
  EXPECT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(direct.Requests().size(), 2u);
}

}  // namespace
}  // namespace omk
