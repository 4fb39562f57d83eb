// The bytes of the three forum requests as they reach a server, read back by
// an independent parser of form and multipart bodies.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>


#include "forum/TCheckThread.h"
#include "forum/TPostThread.h"
#include "forum/TUploadThread.h"
#include "forum/tests/RunRequest.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/RequestBodyParser.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The User-Agent that every form and multipart post must carry, compared byte for byte.
const char kAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";

// Starts a local HTTP server for each test and points forum_ at its /forum path with a known key
// and password, so the bytes of each request can be captured and read back.
class ForumRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a listening port the forum base would name no server, so the fixture stops here.
    ASSERT_TRUE(server_.Listening());
    forum_.forumBase = L"http://127.0.0.1:" + std::to_wstring(server_.Port()) + L"/forum";
    forum_.accessKey = L"0123456789abcdef0123456789abcdef";
    forum_.fallbackPassword = L"Fallback1";
    // The default reply for the post tests; the tests of other requests replace it before they
    // run.
    server_.SetOkReply("{\"msg\":\"post_topic_complete\",\"topic_id\":7,\"store_directory\":\"\"}");
  }
  // The one request the server saw.
  std::string OnlyRequest() {
    // Exactly one request is expected; if there are more, the last is still returned so the later
    // checks report their own failures.
    auto all = server_.Requests();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? std::string() : all.back();
  }
  void ExpectFormPost(const std::string& request) {
    // rfind from position 0 matches only at the very start, so this checks that the request line
    // opens the request and uses HTTP/1.0.
    EXPECT_EQ(request.rfind("POST /forum/ovpe_interface.php HTTP/1.0\r\n", 0), 0u) << test::HeadOf(request);
    EXPECT_EQ(test::HeaderOf(request, "User-Agent"), kAgent);
    EXPECT_EQ(test::HeaderOf(request, "Content-Type"), "application/x-www-form-urlencoded");
  }

  test::LocalHttpServer server_;
  ForumConstants forum_;
};

TEST_F(ForumRequestTest, PostTopicSendsItsFieldsInOrder) {
  // The arguments are name, system info, content, title, image (empty), password (empty) and
  // email; the CR LF pairs and the non-ASCII letters exercise the encoding.
  auto outcome = test::RunRequest(new TPostThread(forum_, L"ann", L"Operating system:Wine\r\nCPU: x",
                                                  L"It hangs.\r\nThen \u00E4 \u65E0", L"Slow PC at start", L"",
                                                  L"", L"ann@example.org"));
  ASSERT_TRUE(outcome.completed);
  EXPECT_TRUE(outcome.onUiThread);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(outcome.reply, L"{\"msg\":\"post_topic_complete\",\"topic_id\":7,\"store_directory\":\"\"}");

  std::string request = OnlyRequest();
  ExpectFormPost(request);
  // With an empty password, fallbackPassword is sent in its place. Text is UTF-8 and form-encoded,
  // with spaces as + and CR LF as %0D%0A. The fields come in a fixed order led by key and
  // owner_id.
  EXPECT_EQ(test::BodyOf(request),
            "key=0123456789abcdef0123456789abcdef&owner_id=1004&username=ann&email=ann%40example.org"
            "&password=Fallback1&topic_title=Slow+PC+at+start"
            "&post_content=It+hangs.%0D%0AThen+%C3%A4+%E6%97%A0"
            "&post_sysinfo=Operating+system%3AWine%0D%0ACPU%3A+x");
  // The independent parser must get back the original text from the encoded body.
  auto fields = test::ParseFormBody(test::BodyOf(request));
  ASSERT_TRUE(fields);
  Fields expected{{"key", "0123456789abcdef0123456789abcdef"},
                  {"owner_id", "1004"},
                  {"username", "ann"},
                  {"email", "ann@example.org"},
                  {"password", "Fallback1"},
                  {"topic_title", "Slow PC at start"},
                  {"post_content", "It hangs.\r\nThen \xC3\xA4 \xE6\x97\xA0"},
                  {"post_sysinfo", "Operating system:Wine\r\nCPU: x"}};
  EXPECT_EQ(*fields, expected);
}

TEST_F(ForumRequestTest, PostTopicWithImageAndPasswordEndsWithTheImage) {
  auto outcome = test::RunRequest(new TPostThread(forum_, L"ann", L"", L"c", L"t",
                                                  L"0123456789abcdef0123456789abcdef.png", L"my pass&1", L"a@b.org"));
  ASSERT_TRUE(outcome.completed);
  auto fields = test::ParseFormBody(test::BodyOf(OnlyRequest()));
  ASSERT_TRUE(fields);
  // Nine fields: the eight of a plain post plus image, which comes last.
  ASSERT_EQ(fields->size(), 9u);
  EXPECT_EQ((*fields)[4], (std::pair<std::string, std::string>{"password", "my pass&1"}));
  EXPECT_EQ(fields->back(), (std::pair<std::string, std::string>{"image", "0123456789abcdef0123456789abcdef.png"}));
  // The space and the ampersand in the password come through as + and %26, so the ampersand cannot
  // end the field early.
  EXPECT_NE(test::BodyOf(OnlyRequest()).find("&password=my+pass%261&"), std::string::npos);
}

TEST_F(ForumRequestTest, CheckSendsTheIdList) {
  struct Case {
    const wchar_t* ids;
    const char* encoded;
  } cases[] = {{L"12", "topic_ids=12"}, {L"12,13,9", "topic_ids=12%2C13%2C9"}};
  for (const Case& c : cases) {
    // Each case gets its own server, so its request list holds only that case's request.
    test::LocalHttpServer server;
    server.SetOkReply("{\"msg\":\"get_topic_info_complete\",\"topics\":[]}");
    forum_.forumBase = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/forum";
    auto outcome = test::RunRequest(new TCheckThread(forum_, c.ids));
    ASSERT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.failed);
    ASSERT_EQ(server.Requests().size(), 1u);
    std::string request = server.Requests()[0];
    ExpectFormPost(request);
    EXPECT_EQ(test::BodyOf(request), std::string("key=0123456789abcdef0123456789abcdef&owner_id=1004&") + c.encoded);
  }
}

TEST_F(ForumRequestTest, UploadSendsThreeTextPartsAndTheFile) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring name = L"9e107d9d372bb6826bd81d3542a419d6.png";
  const std::wstring path = std::wstring(temp) + name;
  // The bytes hold a PNG signature and a zero byte, so the length of 19 is given explicitly; read
  // as a C string they would stop at the zero.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\x01\x02 picture", 19);
  ASSERT_TRUE(SaveFileBytes(path, bytes));
  server_.SetOkReply("{\"msg\":\"upload_image_complete\"}");

  auto outcome = test::RunRequest(new TUploadThread(forum_, path, L"t7"));
  // The file is deleted before the checks so that a failing assertion does not leave it behind.
  DeleteFileW(path.c_str());
  ASSERT_TRUE(outcome.completed);
  EXPECT_FALSE(outcome.failed);
  std::string request = OnlyRequest();
  EXPECT_EQ(request.rfind("POST /forum/ovpe_interface.php HTTP/1.0\r\n", 0), 0u);
  EXPECT_EQ(test::HeaderOf(request, "User-Agent"), kAgent);
  std::string type = test::HeaderOf(request, "Content-Type");
  // The boundary is taken from the Content-Type header, so the body is split on the one the
  // request itself declared.
  std::string boundary = test::BoundaryOf(type);
  ASSERT_FALSE(boundary.empty()) << type;
  auto parts = test::ParseMultipartBody(test::BodyOf(request), boundary);
  ASSERT_TRUE(parts);
  // Four parts in this order: the three text fields, then the file with its name and image/png
  // type.
  ASSERT_EQ(parts->size(), 4u);
  EXPECT_EQ((*parts)[0].name, "key");
  EXPECT_EQ((*parts)[0].data, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ((*parts)[1].name, "owner_id");
  EXPECT_EQ((*parts)[1].data, "1004");
  EXPECT_EQ((*parts)[2].name, "store_directory");
  EXPECT_EQ((*parts)[2].data, "t7");
  EXPECT_FALSE((*parts)[2].hasFileName);
  const test::ParsedPart& file = (*parts)[3];
  EXPECT_EQ(file.name, "upload_image");
  EXPECT_TRUE(file.hasFileName);
  EXPECT_EQ(file.fileName, "9e107d9d372bb6826bd81d3542a419d6.png");
  EXPECT_EQ(file.contentType, "image/png");
  EXPECT_EQ(file.data, bytes);
}

TEST_F(ForumRequestTest, FailuresStillEndWithTheCompletionEvent) {
  // A 500 status must count as a failure even though a reply body arrived.
  server_.SetReply("HTTP/1.0 500 Internal Server Error\r\nContent-Length: 5\r\n\r\noops!");
  auto error = test::RunRequest(new TCheckThread(forum_, L"1"));
  ASSERT_TRUE(error.completed);
  EXPECT_TRUE(error.failed);

  // A port with nothing listening gives a refused connection, so no reply text is passed on.
  forum_.forumBase = L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort());
  auto refused = test::RunRequest(new TPostThread(forum_, L"a", L"", L"c", L"t", L"", L"p", L"a@b.org"));
  ASSERT_TRUE(refused.completed);
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.reply, L"");

  // A file that cannot be opened fails the upload, but the request still ends with its completion.
  auto missingFile = test::RunRequest(new TUploadThread(forum_, L"C:\\no\\such\\file.png", L"t1"));
  ASSERT_TRUE(missingFile.completed);
  EXPECT_TRUE(missingFile.failed);
}

}  // namespace
}  // namespace omk
