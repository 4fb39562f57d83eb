/*
 * Exercises HttpPost and HttpPostMultipart against a LocalHttpServer and inspects the recorded
 * request line, headers and body. Form posts are checked byte for byte for URL encoding and then
 * decoded again with ParseFormBody. Uploads are split with the boundary read from Content-Type and
 * compared part by part. The tests expect POST to go out as HTTP/1.0, a missing upload file to
 * stop the call before anything is sent, and errors to set failed while keeping the status and
 * whatever body arrived.
 */
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/http/HttpClient.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/RequestBodyParser.h"

namespace omk {

using test::BodyOf;
using test::HeaderOf;
using test::LocalHttpServer;

namespace {

// Passed as the agent and expected back verbatim in the User-Agent header.
const wchar_t kAgent[] = L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";

std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// GetTempPathW returns the folder with a trailing backslash, so a file name can be appended
// directly. The buffer is zeroed first, so a failed call yields an empty string.
std::wstring TempFolder() {
  wchar_t path[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, path);
  return path;
}

// Reports success only if the single WriteFile call wrote every byte. The handle is closed on both
// paths. CREATE_ALWAYS truncates any leftover file with the same name.
bool SaveFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace

TEST(HttpPost, FormPostReachesTheServerByteForByte) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("{\"msg\":\"post_topic_complete\",\"topic_id\":77}");
  PostOptions options;
  options.agent = kAgent;
  options.readTimeoutMs = 5000;
  // The values test each encoding rule. The space becomes +, & becomes %26, CR LF becomes %0D%0A,
  // and the comma becomes %2C. Non-ASCII text is sent as UTF-8, for example U+00FC as C3 BC,
  // giving J%C3%BCrgen.
  const std::vector<PostField> fields = {{L"key", L"e7b3d08c4f1a96e2d5c07b8f3a61e9d4"},
                                         {L"owner_id", L"1004"},
                                         {L"username", L"J\u00fcrgen"},
                                         {L"password", L"a b&c"},
                                         {L"topic_title", L"Icons vanish again"},
                                         {L"post_content", L"First line\r\nSecond \u4e2d"},
                                         {L"topic_ids", L"12,345"}};
  const HttpResult result = HttpPost(server.Url("/ovpe_interface.php"), fields, options);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "{\"msg\":\"post_topic_complete\",\"topic_id\":77}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& request = requests[0];
  // Posts use HTTP/1.0, while the GET tests expect HTTP/1.1.
  EXPECT_EQ(RequestLine(request), "POST /ovpe_interface.php HTTP/1.0");
  EXPECT_EQ(HeaderOf(request, "User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)");
  EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(BodyOf(request),
            "key=e7b3d08c4f1a96e2d5c07b8f3a61e9d4&owner_id=1004&username=J%C3%BCrgen&password=a+b%26c"
            "&topic_title=Icons+vanish+again&post_content=First+line%0D%0ASecond+%E4%B8%AD&topic_ids=12%2C345");
  // Decoding the body again must restore field 5 exactly, with its CR LF and the three UTF-8 bytes
  // of the last character.
  const auto parsed = test::ParseFormBody(BodyOf(request));
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), fields.size());
  EXPECT_EQ((*parsed)[5].second, "First line\r\nSecond \xE4\xB8\xAD");
}

TEST(HttpPost, SignInKeepsTheTrailingBlankOfItsContentTypeAndTheQuery) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("{\"code\":1,\"token\":\"t0k\"}");
  PostOptions options;
  options.agent = kAgent;
  options.contentType = L"application/x-www-form-urlencoded ";
  options.readTimeoutMs = 10000;
  const HttpResult result =
      HttpPost(server.Url("/interface.php?to=signin"), {{L"email_or_username", L"me"}, {L"password", L"pw"}}, options);
  EXPECT_FALSE(result.failed);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "POST /interface.php?to=signin HTTP/1.0");
  // Searched as raw bytes between two CR LFs, so the check proves the trailing blank was sent
  // unchanged.
  EXPECT_NE(requests[0].find("\r\nContent-Type: application/x-www-form-urlencoded \r\n"), std::string::npos)
      << requests[0];
  EXPECT_EQ(BodyOf(requests[0]), "email_or_username=me&password=pw");
}

TEST(HttpPost, UploadSendsTextPartsAndTheFileUnderItsOwnName) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("{\"msg\":\"upload_complete\"}");
  const std::wstring path = TempFolder() + L"0cc175b9c0f1b6a831c399e269772661.png";
  // The length 16 is given explicitly because the literal contains zero bytes, which would end a
  // plain C-string copy early.
  std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
  for (int i = 0; i < 70000; ++i) png += static_cast<char>(i * 31 % 256);  // bigger than any buffer
  ASSERT_TRUE(SaveFile(path, png));

  PostOptions options;
  options.agent = kAgent;
  options.readTimeoutMs = 10000;
  // An empty third member makes a text part. A path there makes a file part, whose content comes
  // from that file.
  const HttpResult result = HttpPostMultipart(server.Url("/ovpe_interface.php"),
                                              {{L"key", L"e7b3", L""},
                                               {L"owner_id", L"1004", L""},
                                               {L"store_directory", L"2026/12/", L""},
                                               {L"upload_image", L"", path}},
                                              options);
  // The file is deleted before any assertion, because a failing ASSERT returns at once and would
  // leave the file behind.
  DeleteFileW(path.c_str());
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.body, "{\"msg\":\"upload_complete\"}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "POST /ovpe_interface.php HTTP/1.0");
  // An empty boundary means Content-Type carried none, and the multipart checks below would be
  // meaningless.
  const std::string boundary = test::BoundaryOf(HeaderOf(requests[0], "Content-Type"));
  ASSERT_FALSE(boundary.empty()) << HeaderOf(requests[0], "Content-Type");
  const auto parts = test::ParseMultipartBody(BodyOf(requests[0]), boundary);
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 4u);
  const char* names[] = {"key", "owner_id", "store_directory", "upload_image"};
  const char* values[] = {"e7b3", "1004", "2026/12/"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ((*parts)[i].name, names[i]);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*parts)[i].data, values[i]);
    EXPECT_FALSE((*parts)[i].hasFileName);
  }
  // The part carries only the file's own name, without the temp folder.
  EXPECT_EQ((*parts)[3].fileName, "0cc175b9c0f1b6a831c399e269772661.png");
  EXPECT_EQ((*parts)[3].contentType, "image/png");
  // Comparing with == inside EXPECT_TRUE keeps gtest from printing about 70 KB of bytes when the
  // check fails.
  EXPECT_TRUE((*parts)[3].data == png);
}

TEST(HttpPost, UploadOfAMissingFileFailsWithoutSending) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  const HttpResult result = HttpPostMultipart(
      server.Url("/ovpe_interface.php"), {{L"key", L"k", L""}, {L"upload_image", L"", TempFolder() + L"no-such.png"}},
      PostOptions{});
  EXPECT_TRUE(result.failed);
  // No request was recorded, so the missing file was noticed before anything reached the server.
  EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpPost, ErrorsSetFailedAndKeepWhatArrived) {
  struct Case {
    const char* what;
    std::string reply;
    bool stall;
    int status;
    const char* kept;
  };
  // Each row gives the expected status and kept body. A 500 keeps "oops!", and a 302 counts as
  // failed with status 302 and is not followed. A short or stalled 200 keeps its partial bytes,
  // and a silent server leaves status 0.
  const Case cases[] = {
      {"server error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\noops!", false, 500, "oops!"},
      {"redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n", false, 302, ""},
      {"closed half-way", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"msg\":\"post_", false, 200,
       "{\"msg\":\"post_"},
      {"silent server", "", true, 0, ""},
      {"body stalls", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"msg\":", true, 200, "{\"msg\":"},
  };
  for (const Case& c : cases) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Listening());
    if (c.stall) {
      server.SetStallingReply(c.reply);
    } else {
      server.SetReply(c.reply);
    }
    PostOptions options;
    // Kept short so the stalling rows end quickly.
    options.readTimeoutMs = 300;
    const HttpResult result = HttpPost(server.Url("/ovpe_interface.php"), {{L"key", L"k"}}, options);
    EXPECT_TRUE(result.failed) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.body, c.kept) << c.what;
  }
}

TEST(HttpPost, RefusedConnectionFails) {
  const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/ovpe_interface.php";
  const HttpResult result = HttpPost(url, {{L"key", L"k"}}, PostOptions{});
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.status, 0);
  // A mailto address with no fields must also fail.
  EXPECT_TRUE(HttpPost(L"mailto:x@y.example", {}, PostOptions{}).failed);
}

TEST(HttpPost, ManyThreadsAtOnceEachGetTheirOwnReply) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetEchoTargetReply();
  std::vector<std::string> errors(6);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        // The query is part of the echoed target, so the check also proves the query survives. 6
        // threads times 5 calls gives 30 posts.
        const std::string target = "/p" + std::to_string(t) + "?n=" + std::to_string(i);
        const HttpResult r = HttpPost(server.Url(target), {{L"n", std::to_wstring(i)}}, PostOptions{});
        if (r.failed || r.body != target) errors[t] += target + " ";
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& e : errors) EXPECT_EQ(e, "");
}

}  // namespace omk
