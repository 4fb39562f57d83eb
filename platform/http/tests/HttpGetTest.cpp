/*
 * Drives HttpGet against a LocalHttpServer on loopback and checks both what the caller gets back
 * and the raw request bytes the server recorded. Each test builds its own server and sets its
 * reply before the call, then reads Requests() after the call returns. The option presets
 * DocumentGetOptions, DirectGetOptions and PictureGetOptions are told apart by the headers they
 * send and by whether the WinINet URL cache holds an entry afterwards. Failure cases expect failed
 * set with an empty body, and the last test checks that concurrent calls never mix up replies.
 */
#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/http/HttpClient.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace omk {

using test::HeaderOf;
using test::LocalHttpServer;

namespace {

// Byte i is i*7 mod 256, for example i=37 gives 259 mod 256 = 3. Because 7 and 256 share no
// factor, every run of 256 bytes holds every value, zero included.
std::string BytesOfAllValues(size_t length) {
  std::string bytes;
  for (size_t i = 0; i < length; ++i) bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

// Asks WinINet for the entry size with no buffer. The call reports ERROR_INSUFFICIENT_BUFFER when
// an entry exists, and any other outcome counts as not cached.
bool InUrlCache(const std::wstring& url) {
  DWORD size = 0;
  GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
  return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

}  // namespace

TEST(HttpGet, DocumentRequestSendsTheCharsetHeaderAndNoAgent) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  // Longer than several 1025-byte blocks, with zero bytes in it: arrives whole.
  const std::string body = BytesOfAllValues(5000);
  server.SetOkReply(body);

  const HttpResult result = HttpGet(server.Url("/update/mendkitverinfo.htm"), DocumentGetOptions());
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, body);

  // The server records a request before it sends the reply, so once HttpGet has the body, the
  // request is already in the log.
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& request = requests[0];
  EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /update/mendkitverinfo.htm HTTP/1.1");
  EXPECT_EQ(HeaderOf(request, "Accept-Charset"), "utf-8");
  // HeaderOf returns an empty string both for a missing header and for one with no value, so this
  // check passes in either case.
  EXPECT_EQ(HeaderOf(request, "User-Agent"), "");  // empty agent name
}

TEST(HttpGet, DirectRequestSendsItsAgentAndNoExtraHeader) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("{\"code\":\"1\",\"meg\":[]}");
  const std::wstring url = server.Url("/interface.php?to=message&token=abc");
  const HttpResult result = HttpGet(url, DirectGetOptions(L"htmlcopy 0.4b"));
  EXPECT_FALSE(InUrlCache(url));  // the token stays out of the cache
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.body, "{\"code\":\"1\",\"meg\":[]}");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /interface.php?to=message&token=abc HTTP/1.1");
  EXPECT_EQ(HeaderOf(requests[0], "User-Agent"), "htmlcopy 0.4b");
  // found starts true so the check can only pass if HeaderOf clears it. HeaderOf sets it to false
  // first and to true only on a match.
  bool found = true;
  HeaderOf(requests[0], "Accept-Charset", &found);
  EXPECT_FALSE(found);
}

TEST(HttpGet, DocumentsStayOutOfTheCacheWhilePicturesAreCached) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  // One cacheable reply (max-age 3600) answers both URLs, so only the option preset decides
  // whether an entry is kept.
  server.SetReply(
      "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n"
      "Content-Length: 4\r\nConnection: close\r\n\r\n\x89PNG");
  const std::wstring document = server.Url("/news/mendkitnews.htm");
  const std::wstring picture = server.Url("/ad/pic.png");
  EXPECT_FALSE(HttpGet(document, DocumentGetOptions()).failed);
  EXPECT_FALSE(InUrlCache(document));
  const HttpResult result = HttpGet(picture, PictureGetOptions());
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.body, "\x89PNG");
  EXPECT_TRUE(InUrlCache(picture));
  // Removes the entry so a later run does not start with the picture already cached.
  DeleteUrlCacheEntryW(picture.c_str());
}

TEST(HttpGet, AnyFailureGivesAnEmptyReply) {
  struct Case {
    const char* what;
    std::string reply;
    bool stall;
  };
  // The closed-half-way cases promise 100 body bytes and send fewer. Stalling cases keep the
  // connection open after their bytes, so only the read timeout can end the call.
  const Case cases[] = {
      {"server error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\noops!", false},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!", false},
      {"closed half-way", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[VerInfo]\r\nBuild=66", false},
      {"silent server", "", true},
      {"body stalls", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[Msg]\r\n", true},
  };
  for (const Case& c : cases) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    if (c.stall) {
      server.SetStallingReply(c.reply);
    } else {
      server.SetReply(c.reply);
    }
    GetOptions options = DocumentGetOptions();
    // Cut to 300 ms so each stalling case ends quickly.
    options.readTimeoutMs = 300;
    const HttpResult result = HttpGet(server.Url("/update/mendkitverinfo.htm"), options);
    EXPECT_TRUE(result.failed) << c.what;
    // Unlike the POST tests, GET is expected to drop any partial body, even on a 200 with a short
    // body.
    EXPECT_EQ(result.body, "") << c.what;
  }
}

TEST(HttpGet, RefusesWhatItCannotReach) {
  // UnusedPort binds a free loopback port and releases it at once, so a connection there is
  // expected to be refused.
  const std::wstring refused = L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/news/msg.html";
  // An empty string, text that is no URL, and file and ftp schemes must all fail before any HTTP
  // status exists, so status stays 0.
  for (const std::wstring& url : {refused, std::wstring(L""), std::wstring(L"not an address"),
                                  std::wstring(L"file:///C:/windows/win.ini"), std::wstring(L"ftp://127.0.0.1/x")}) {
    const HttpResult result = HttpGet(url, DocumentGetOptions());
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(HttpGet, ManyThreadsAtOnceEachGetTheirOwnReply) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  // The echo reply's body is the request target, so each thread can tell whether the reply
  // answered its own request.
  server.SetEchoTargetReply();
  constexpr int kThreads = 8;
  constexpr int kEach = 5;
  std::vector<std::string> errors(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const std::string target = "/t" + std::to_string(t) + "/" + std::to_string(i);
        const HttpResult r = HttpGet(server.Url(target), DocumentGetOptions());
        // Each thread writes only its own errors slot, and all slots are read after join, so no
        // lock is needed.
        if (r.failed || r.body != target) errors[t] += target + " ";
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  // 8 threads times 5 calls gives exactly 40 requests, so no call was sent twice or lost.
  EXPECT_EQ(server.Requests().size(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace omk
