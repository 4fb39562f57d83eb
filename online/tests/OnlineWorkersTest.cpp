// The update and news workers against a local server that plays the product
// web site, hostile replies included: the user-interface thread keeps
// answering meanwhile and the completion always comes, with the defaults
// when the reply gives nothing.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "controls/Form.h"
#include "online/TCheckUpdate.h"
#include "online/TGetNews.h"
#include "online/NewsReply.h"
#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/ProbedRequest.h"

namespace omk {
namespace {

using test::LocalHttpServer;
using test::HostileCase;
using test::HostileServer;
using test::OkReplyBytes;

// Runs queued UI-thread work, then checks done. Between rounds it waits up to 10 ms for new input.
// After 3000 rounds (about 30 s of waiting) it returns false, so the caller's ASSERT fails instead
// of hanging. Checking right after ProcessMessages sees a completion delivered in that same round.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 3000; ++i) {
    ProcessMessages();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

class OnlineWorkers : public testing::Test {
 protected:
  // Workers deliver their completions through the UI thread, so attaching must succeed before any
  // worker starts. TearDown detaches it again.
  void SetUp() override { ASSERT_TRUE(UiThread::Attach()); }
  void TearDown() override { UiThread::Detach(); }

  struct UpdateResult {
    int build;
    std::wstring page;
  };
  // Starts a check of server's document with the running build 65.
  void StartCheck(LocalHttpServer& server, std::optional<UpdateResult>& result) {
    // The arguments are the document address, the running build 65, and the site base used for the
    // default page. The callback writes into result by reference, so each caller pumps until it is
    // set before result goes out of scope.
    auto* worker = new TCheckUpdate(server.Url("/web/update/mendkitverinfo.htm"), 65, server.Url("/web"));
    worker->OnCheckDone = [&result](int build, const std::wstring& page) { result = UpdateResult{build, page}; };
    ASSERT_TRUE(worker->Start());
  }
};

TEST_F(OnlineWorkers, UpdateCheckAsksForTheDocumentAndHandsOverBuildAndPage) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("[VerInfo]\r\nBuild=66\r\nNewGetUrl=http://dl.example.test/new.html\r\n");
  std::optional<UpdateResult> result;
  StartCheck(server, result);
  ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->build, 66);
  EXPECT_EQ(result->page, L"http://dl.example.test/new.html");
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string request = server.Requests()[0];
  // rfind with position 0 matches only at the start, so this checks the request line is a prefix.
  EXPECT_EQ(request.rfind("GET /web/update/mendkitverinfo.htm HTTP/1.1\r\n", 0), 0u) << request;
  bool found = false;
  // The request must carry Accept-Charset: utf-8 as a header.
  EXPECT_EQ(test::HeaderOf(request, "Accept-Charset", &found), "utf-8");
  EXPECT_TRUE(found);
}

TEST_F(OnlineWorkers, HostileUpdateRepliesGiveTheRunningBuildAndTheDefaultPage) {
  const std::string tenMegabytes(10 * 1024 * 1024, 'x');
  // The replies are: not INI, 10 MiB, a NUL inside the build value, a 500 status whose body has
  // Build=99, and a Content-Length of 100 with fewer bytes sent. None of them may yield 99.
  const std::string replies[] = {
      OkReplyBytes("<html><body>Not an INI document</body></html>"),
      OkReplyBytes(tenMegabytes),
      OkReplyBytes(std::string("[VerInfo]\r\nBuild=6", 18) + '\0' + "7\r\n"),
      "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 20\r\n\r\n[VerInfo]\r\nBuild=99",
      "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[VerInfo]\r\nBuild=99",  // cut short
  };
  for (const std::string& raw : replies) {
    LocalHttpServer server;
    server.SetReply(raw);
    std::optional<UpdateResult> result;
    StartCheck(server, result);
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); })) << raw.substr(0, 60);
    // The NUL reply reads as build 6, not 67, so the value ends at the NUL. Every other reply
    // falls back to the running 65, and the page falls back to base + "/download.html".
    EXPECT_EQ(result->build, raw.find("Build=6") != std::string::npos ? 6 : 65) << raw.substr(0, 60);
    EXPECT_EQ(result->page, server.Url("/web") + L"/download.html");
    // The news query reads the same replies as no message.
    std::optional<NewsReply> news;
    // On the same replies, the news worker gives message id 0 and a page of the site plus
    // "/news/msg.html".
    auto* worker = new TGetNews(server.Url("/web/news/mendkitnews.htm"), L"http://www.example.test");
    worker->OnNewsDone = [&news](const NewsReply& reply) { news = reply; };
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(PumpUntil([&] { return news.has_value(); })) << raw.substr(0, 60);
    EXPECT_EQ(news->msg_id, 0);
    EXPECT_EQ(news->page, L"http://www.example.test/news/msg.html");
  }
}

TEST_F(OnlineWorkers, AStalledServerLeavesTheWindowAnsweringUntilItHangsUp) {
  std::optional<UpdateResult> result;
  {
    LocalHttpServer server;
    // The server sends the headers and part of the body, then holds the connection open. The 1000
    // bytes promised never all arrive.
    server.SetStallingReply("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n[VerInfo]\r\nBuild=70\r\n");
    StartCheck(server, result);
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
    // Meanwhile the user-interface thread runs what it is given.
    bool ran = false;
    // Posted work runs while the request is still open, so the worker does not block the UI
    // thread; no result may exist yet.
    UiThread::Post([&ran] { ran = true; });
    ASSERT_TRUE(PumpUntil([&] { return ran; }));
    EXPECT_FALSE(result.has_value());
  }  // the server hangs up
  // Leaving the scope destroys the server, which closes the connection. The short reply then gives
  // the running build 65.
  ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->build, 65) << "a reply cut short is no reply";
}

TEST_F(OnlineWorkers, NewsQueryHandsOverPageSizeAndMessage) {
  LocalHttpServer server;
  // Every field is numeric and well formed, so all four reach the NewsReply unchanged.
  server.SetOkReply("[Msg]\r\nMsgID=12\r\nUrl=http://n.example.test/12.html\r\nFormWidth=320\r\nFormHeight=180\r\n");
  std::optional<NewsReply> news;
  auto* worker = new TGetNews(server.Url("/web/news/mendkitnews.htm"), L"http://www.example.test");
  worker->OnNewsDone = [&news](const NewsReply& reply) { news = reply; };
  ASSERT_TRUE(worker->Start());
  ASSERT_TRUE(PumpUntil([&] { return news.has_value(); }));
  EXPECT_EQ(news->msg_id, 12);
  EXPECT_EQ(news->page, L"http://n.example.test/12.html");
  EXPECT_EQ(news->width, 320);
  EXPECT_EQ(news->height, 180);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("GET /web/news/mendkitnews.htm HTTP/1.1\r\n", 0), 0u);
}

// Each misbehaviour of the web site, the window answering meanwhile.
TEST_F(OnlineWorkers, EveryWayTheServerFailsTheUpdateCheckOffersNoNewerBuild) {
  // The first body is a valid reply offering 66, so the check that the build is at most 65 means
  // that no hostile kind may let it through. The third body has a non-numeric build and an empty
  // page.
  const test::ReplyBodies bodies = {"[VerInfo]\r\nBuild=66\r\nNewGetUrl=http://dl.example.test/new.html\r\n",
                                    "<html><body>Not an INI document</body></html>",
                                    "[VerInfo]\r\nBuild=latest\r\nNewGetUrl=\r\n"};
  for (const HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    TForm window(L"FrmCallerTest");  // the window the request is made for
    window.Show();
    std::optional<std::pair<int, std::wstring>> result;
    test::RunProbed(
        server, window.Handle(),
        [&] {
          auto* worker = new TCheckUpdate(server.Url("/web/update/mendkitverinfo.htm"), 65, L"http://www.example.test");
          worker->OnCheckDone = [&result](int build, const std::wstring& page) { result.emplace(build, page); };
          ASSERT_TRUE(worker->Start());
        },
        [&] { return result.has_value(); });
    ASSERT_TRUE(result.has_value());
    EXPECT_LE(result->first, 65);
    EXPECT_EQ(result->second, L"http://www.example.test/download.html");
  }
}

TEST_F(OnlineWorkers, EveryWayTheServerFailsTheNewsQueryFindsNoNewsToShow) {
  // The third body has a non-numeric id and width, a URL without a scheme, and a negative height.
  const test::ReplyBodies bodies = {
      "[Msg]\r\nMsgID=12\r\nUrl=http://n.example.test/12.html\r\nFormWidth=320\r\nFormHeight=180\r\n",
      "<html><body>Not an INI document</body></html>",
      "[Msg]\r\nMsgID=twelve\r\nUrl=12\r\nFormWidth=wide\r\nFormHeight=-5\r\n"};
  for (const HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    TForm window(L"FrmCallerTest");  // the window the request is made for
    window.Show();
    std::optional<NewsReply> news;
    test::RunProbed(
        server, window.Handle(),
        [&] {
          auto* worker = new TGetNews(server.Url("/web/news/mendkitnews.htm"), L"http://www.example.test");
          worker->OnNewsDone = [&news](const NewsReply& reply) { news = reply; };
          ASSERT_TRUE(worker->Start());
        },
        [&] { return news.has_value(); });
    ASSERT_TRUE(news.has_value());
    // Whatever the server does, the reply must not count as news to show against message 0, and
    // both sides must come back as 0.
    EXPECT_FALSE(IsNewsToShow(*news, 0));
    EXPECT_EQ(news->width, 0);
    EXPECT_EQ(news->height, 0);
  }
}

}  // namespace
}  // namespace omk
