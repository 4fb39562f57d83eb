// The stand-in server through real HTTP on 127.0.0.1.
#include "devserver/DevServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <nlohmann/json.hpp>
#include <thread>

namespace omk::dev {
namespace {

using nlohmann::json;

// Forum requests carry this key with owner_id 1004; a different key or owner is refused, as the
// cases below check.
const char kKey[] = "e7b3d08c4f1a96e2d5c07b8f3a61e9d4";

// Each test gets its own temporary folder, database and server on a system-chosen port, run on a
// background thread and reached through an httplib client.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so repeated or parallel runs do not
    // share a database.
    dir_ = std::filesystem::temp_directory_path() /
           ("omk_devserver_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes whatever an interrupted earlier run left behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(store_.Open((dir_ / "db.sqlite").string()));
    ForumSettings settings;
    settings.uploadFolder = (dir_ / "uploads").string();
    server_ = std::make_unique<DevServer>(store_, settings);
    // Port 0 lets the system pick a free port; Bind returns the chosen one, and a value of 0 or
    // less fails the test here.
    port_ = server_->Bind(0);
    ASSERT_GT(port_, 0);
    // Run blocks until Stop, so it gets its own thread; the client can be built at once because
    // the port is already known from Bind.
    thread_ = std::thread([this] { server_->Run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }
  void TearDown() override {
    // Stop must come before join, otherwise join would wait on a Run that never returns.
    server_->Stop();
    if (thread_.joinable()) thread_.join();
    std::filesystem::remove_all(dir_);
  }

  // Returns a null json when no response arrived, and a discarded value when the body is not JSON,
  // because parse is called with exceptions off.
  json PostForm(const std::string& path, const std::string& body,
                const char* type = "application/x-www-form-urlencoded") {
    auto res = client_->Post(path.c_str(), body, type);
    if (!res) return json();
    return json::parse(res->body, nullptr, false);
  }
  json Forum(const std::string& body) { return PostForm("/forum/ovpe_interface.php", body); }
  static std::string Auth() { return std::string("key=") + kKey + "&owner_id=1004"; }
  // Fields are appended raw, so callers pass them already URL-encoded (%40 for @, + for a space).
  static std::string PostBody(const std::string& user, const std::string& email, const std::string& pass,
                              const std::string& title, const std::string& image = {}) {
    std::string b = Auth() + "&username=" + user + "&email=" + email + "&password=" + pass + "&topic_title=" + title +
                    "&post_content=It+hangs&post_sysinfo=Operating+system%3AWine";
    if (!image.empty()) b += "&image=" + image;
    return b;
  }
  // status receives -1 when no response arrived, and the returned body is then empty.
  std::string Get(const std::string& path, int* status = nullptr) {
    auto res = client_->Get(path.c_str());
    if (status) *status = res ? res->status : -1;
    return res ? res->body : std::string();
  }

  std::filesystem::path dir_;
  DevStore store_;
  std::unique_ptr<DevServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(DevServerTest, PostTopicProducesEveryOutcome) {
  // This first post creates ann's account; a post without an image is given no store directory.
  json first = Forum(PostBody("ann", "ann%40example.org", "pw1", "Slow+PC"));
  ASSERT_EQ(first["msg"], "post_topic_complete");
  EXPECT_TRUE(first["topic_id"].is_number_integer());
  EXPECT_EQ(first["store_directory"], "");

  // Every case runs after the first post, so ann already exists with password pw1 and her e-mail
  // address is taken.
  struct Case {
    std::string body;
    const char* msg;
  } cases[] = {
      {PostBody("ann", "ann%40example.org", "pw1", "Again"), "post_topic_complete"},
      {PostBody("ann", "ann%40example.org", "other", "Again"), "password_error"},
      {PostBody("bob", "ann%40example.org", "pw2", "Mine"), "email_has_been_registered"},
      {PostBody("bob", "not-an-address", "pw2", "Mine"), "email_error"},
      {PostBody("bob", "", "pw2", "Mine"), "email_error"},
      {PostBody("bob", "bob%40example.org", "pw2", ""), "post_topic_error"},
      {"key=wrong&owner_id=1004&username=bob&email=bob%40example.org&password=p&topic_title=T&post_content=C",
       "post_topic_error"},
      {std::string("key=") + kKey + "&owner_id=1&username=bob&email=bob%40example.org&password=p&topic_title=T&post_content=C",
       "post_topic_error"},
      {"", "request_error"},
      {"\x01\xff%%%===&&", "request_error"},
  };
  for (const Case& c : cases) EXPECT_EQ(Forum(c.body)["msg"], c.msg) << c.body;
}

TEST_F(DevServerTest, UploadPairsTheImageWithItsTopic) {
  // The upload must carry exactly this name, the one given with the post.
  const std::string image = "0123456789abcdef0123456789abcdef.png";
  json posted = Forum(PostBody("ann", "ann%40example.org", "pw", "Screen", image));
  ASSERT_EQ(posted["msg"], "post_topic_complete");
  // A post with an image gets a store directory, and the upload has to name that directory.
  const std::string dir = posted["store_directory"];
  ASSERT_FALSE(dir.empty());

  // Sends a multipart upload whose file part carries fileName, and returns the reply's msg, or a
  // null json if the request failed.
  auto upload = [&](const std::string& key, const std::string& storeDir, const std::string& fileName) {
    httplib::MultipartFormDataItems items = {{"key", key, "", ""},
                                             {"owner_id", "1004", "", ""},
                                             {"store_directory", storeDir, "", ""},
                                             {"upload_image", "\x89PNG-bytes", fileName, "image/png"}};
    auto res = client_->Post("/forum/ovpe_interface.php", items);
    return res ? json::parse(res->body, nullptr, false)["msg"] : json();
  };
  // A path in the file name, a path in the folder, a name other than the posted one and a wrong
  // key are each refused before the matching upload succeeds.
  EXPECT_EQ(upload(kKey, dir, "../../evil.png"), "upload_image_error");
  EXPECT_EQ(upload(kKey, "../" + dir, image), "upload_image_error");
  EXPECT_EQ(upload(kKey, dir, "ffff456789abcdef0123456789abcdef.png"), "upload_image_error");
  EXPECT_EQ(upload("wrong", dir, image), "upload_image_error");
  EXPECT_EQ(upload(kKey, dir, image), "upload_image_complete");

  // An image name that is no plain file name would take the upload out of
  // the topic's folder: the post itself is refused, nothing is stored.
  for (const char* bad : {"..%5C..%5Cevil.png", "..%2Fevil.png", "a%2Fb.png", "..", "c%3A%5Cx.png"}) {
    // Each bad name is percent-encoded, so it reaches the server in backslash, slash, dot-dot or
    // drive-letter form.
    json refused = Forum(PostBody("ann", "ann%40example.org", "pw", "Escape", bad));
    EXPECT_EQ(refused["msg"], "post_topic_error") << bad;
  }

  int topicId = posted["topic_id"];
  // The page and the file server must agree: the address linked in the page serves back exactly
  // the uploaded bytes.
  std::string page = Get("/forum/index.php?/topic/" + std::to_string(topicId) + "-");
  std::string src = "/forum/uploads/" + dir + "/" + image;
  EXPECT_NE(page.find(src), std::string::npos);
  EXPECT_EQ(Get(src), "\x89PNG-bytes");
  int status = 0;
  // An encoded slash in an upload address must not reach the database one folder up.
  Get("/forum/uploads/..%2F/db.sqlite", &status);
  EXPECT_EQ(status, 404);
  std::vector<std::string> stored;
  // Exactly one file, the accepted upload, may exist anywhere under the upload folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "uploads"))
    if (entry.is_regular_file()) stored.push_back(entry.path().filename().string());
  EXPECT_EQ(stored, std::vector<std::string>{image});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "evil.png"));
}

TEST_F(DevServerTest, CatalogueTopicsExistOnAFreshDatabase) {
  // The addresses the issue catalogue's "read more" links open.
  for (const char* path : {"/forum/index.php?/topic/172-how-to-setup-dns-server-with-example-of-google-dns-setup/",
                           "/forum/index.php?/topic/173-how-to-enabledisable-3rd-party-plug-ins-manage-add-ons-in-ie/",
                           "/forum/index.php?/topic/174-how-to-modify-the-startup-type-of-services-automatic-manual-disabled/"}) {
    int status = 0;
    std::string page = Get(path, &status);
    EXPECT_EQ(status, 200) << path;
    EXPECT_NE(page.find("How to"), std::string::npos) << path;
  }
  // A new question gets an id of its own after them.
  EXPECT_GT(Forum(PostBody("ann", "ann%40example.org", "pw", "Mine"))["topic_id"].get<int>(), 174);
}

TEST_F(DevServerTest, TopicInfoFollowsRepliesAndBestAnswers) {
  // Topic a stays without replies; topic b gets one reply, marked as its best answer directly
  // through the store.
  int a = Forum(PostBody("ann", "ann%40example.org", "pw", "A"))["topic_id"];
  int b = Forum(PostBody("ann", "ann%40example.org", "pw", "B"))["topic_id"];
  int64_t reply = store_.AddReply(b, "helper", "Reinstall");
  ASSERT_GT(reply, 0);
  ASSERT_TRUE(store_.MarkBestAnswer(b, reply));

  // %2C is a comma: the ids are asked for in the order b, 999, a, and the answers come back in
  // that same order.
  json info = Forum(Auth() + "&topic_ids=" + std::to_string(b) + "%2C999%2C" + std::to_string(a));
  ASSERT_EQ(info["msg"], "get_topic_info_complete");
  ASSERT_EQ(info["topics"].size(), 3u);
  // Replies only: a fresh question has none.
  EXPECT_EQ(info["topics"][0], (json{{"id", b}, {"posts", 1}, {"best_answer_id", reply}}));
  // An unknown id still gets an entry, with posts -1 and best_answer_id 0.
  EXPECT_EQ(info["topics"][1], (json{{"id", 999}, {"posts", -1}, {"best_answer_id", 0}}));
  EXPECT_EQ(info["topics"][2], (json{{"id", a}, {"posts", 0}, {"best_answer_id", 0}}));

  // An empty list, an empty item, a non-number, a negative, a trailing comma and a value too large
  // for 64 bits each give the error message.
  for (const char* bad : {"", "1%2C%2C2", "x", "-1", "1%2C", "99999999999999999999999"})
    EXPECT_EQ(Forum(Auth() + "&topic_ids=" + bad)["msg"], "get_topic_info_error") << bad;
  EXPECT_EQ(Forum("key=bad&owner_id=1004&topic_ids=1")["msg"], "get_topic_info_error");
}

TEST_F(DevServerTest, TopicPagesEscapeWhatUsersWrote) {
  // The title is posted as <script>alert(1)</script> in percent-encoded form.
  int id = Forum(PostBody("ann", "ann%40example.org", "pw", "%3Cscript%3Ealert(1)%3C%2Fscript%3E"))["topic_id"];
  std::string page = Get("/forum/index.php?/topic/" + std::to_string(id) + "-");
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)"), std::string::npos);
  int status = 0;
  // A topic id that was never created answers 404.
  Get("/forum/index.php?/topic/424242-", &status);
  EXPECT_EQ(status, 404);
  // The forum index lists the new topic by its address.
  EXPECT_NE(Get("/forum/index.php").find("/forum/index.php?/topic/" + std::to_string(id) + "-"), std::string::npos);
}

TEST_F(DevServerTest, AssistanceSignUpSignInAndMessages) {
  // The programs send this content type with a trailing blank.
  const char* type = "application/x-www-form-urlencoded ";
  // A password containing an encoded space and ampersand signs up with code 1.
  EXPECT_EQ(PostForm("/assist/interface.php?to=signup", "username=carl&email=carl%40example.org&password=a+b%26c1",
                     type)["code"],
            1);
  // A second sign-up with a username already in use is refused with code 0 and a message in meg.
  json again = PostForm("/assist/interface.php?to=signup", "username=carl&email=c2%40example.org&password=xxxxxx", type);
  EXPECT_EQ(again["code"], 0);
  EXPECT_TRUE(again["meg"].is_string());

  // Sign-in accepts either the username or the e-mail address; a wrong password gives code 0 with
  // a non-empty meg.
  json bad = PostForm("/assist/interface.php?to=signin", "email_or_username=carl&password=wrong", type);
  EXPECT_EQ(bad["code"], 0);
  EXPECT_FALSE(bad["meg"].get<std::string>().empty());
  json ok = PostForm("/assist/interface.php?to=signin", "email_or_username=carl%40example.org&password=a+b%26c1", type);
  ASSERT_EQ(ok["code"], 1);
  const std::string token = ok["token"];
  ASSERT_EQ(token.size(), 32u);

  EXPECT_EQ(json::parse(Get("/assist/interface.php?to=message&token=unknown"))["code"], 0);
  EXPECT_EQ(json::parse(Get("/assist/interface.php?to=message&token="))["code"], 0);
  json none = json::parse(Get("/assist/interface.php?to=message&token=" + token));
  EXPECT_EQ(none["code"], 1);
  // With nothing queued the answer is code 1 with an empty meg.
  EXPECT_TRUE(none["meg"].empty());

  // Messages are queued here by username; DevStoreTest queues them by e-mail address.
  ASSERT_TRUE(store_.QueueAssistMessage("carl", 31, "First"));
  ASSERT_TRUE(store_.QueueAssistMessage("carl", 32, "Second"));
  // /ask/ and /assist/ reach the same interface, and messages come back in the order they were
  // queued.
  json two = json::parse(Get("/ask/interface.php?to=message&token=" + token));
  ASSERT_EQ(two["meg"].size(), 2u);
  const json& m = two["meg"][1];
  EXPECT_EQ(m["topic_title"], "Second");
  EXPECT_EQ(m["topic_id"], 32);
  const std::string url = m["topic_url"];
  // topic_url is built from the address the server is reached on, including this test's port.
  EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port_) + "/ask/topic/32?from=message");
  EXPECT_TRUE(std::regex_match(m["topic_create_date"].get<std::string>(),
                               std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));

  // Opening the topic with the token reads its message; signing out ends the token.
  Get("/ask/topic/32?from=message&token=" + token);
  EXPECT_EQ(json::parse(Get("/ask/interface.php?to=message&token=" + token))["meg"].size(), 1u);
  // After sign-out the token is unknown; an unrecognised to= value also gives code 0.
  Get("/ask/signout?token=" + token);
  EXPECT_EQ(json::parse(Get("/ask/interface.php?to=message&token=" + token))["code"], 0);
  EXPECT_EQ(json::parse(Get("/assist/interface.php?to=nothing"))["code"], 0);
}

TEST_F(DevServerTest, CommunityPagesOfferThePageFunctions) {
  // Every community page, the start page under both prefixes included, must define both page
  // functions.
  for (const char* page : {"/ask/?WRC", "/ask/new-topic", "/ask/topic/5", "/ask/index.php?to=forgot", "/ask/signin",
                           "/ask/signup", "/assist/"}) {
    std::string html = Get(page);
    EXPECT_NE(html.find("function softwareClient(token)"), std::string::npos) << page;
    EXPECT_NE(html.find("function showScreenshotButton()"), std::string::npos) << page;
  }
  EXPECT_NE(Get("/ask/new-topic").find("id=\"screenshot\""), std::string::npos);
  int status = 0;
  Get("/ask/no/such/page", &status);
  EXPECT_EQ(status, 404);
}

TEST_F(DevServerTest, UpdateNewsAndAdvertisementDocuments) {
  std::string base = "http://127.0.0.1:" + std::to_string(port_);
  // Without a stored setting the update names build 66 and a download address under /web/.
  EXPECT_EQ(Get("/web/update/mendkitverinfo.htm"),
            "[VerInfo]\r\nBuild=66\r\nNewGetUrl=" + base + "/web/download.html\r\n");
  // Settings take effect on the next request.
  store_.SetSetting("update-build", "64");
  EXPECT_NE(Get("/web/update/mendkitverinfo.htm").find("Build=64\r\n"), std::string::npos);
  EXPECT_EQ(Get("/web/news/mendkitnews.htm"), "[Msg]\r\nMsgID=1\r\nUrl=" + base + "/web/news/msg.html\r\n");
  store_.SetSetting("news-width", "400");
  store_.SetSetting("news-height", "300");
  EXPECT_NE(Get("/web/news/mendkitnews.htm").find("FormWidth=400\r\nFormHeight=300\r\n"), std::string::npos);
  int status = 0;
  Get("/web/news/msg.html", &status);
  EXPECT_EQ(status, 200);

  // A first request with adver 0 gets the full definition with msg 1.
  json def = json::parse(Get("/adhost/ad/ad1.php?name=OrvelMendkit&ver=1.46.65&lang=English&adver=0"));
  ASSERT_EQ(def["msg"], 1);
  for (const char* member : {"adcheckurl", "adid", "adlang", "adver", "adrefresh", "adgroup"})
    EXPECT_TRUE(def.contains(member)) << member;
  const json& item = def["adgroup"][0]["adinfo"][0];
  const std::string imgsrc = item["imgsrc"];
  // The picture address points under /adhost/ad/img/ on this server, and fetching it returns PNG
  // bytes.
  ASSERT_EQ(imgsrc.rfind(base + "/adhost/ad/img/", 0), 0u);
  std::string png = Get(imgsrc.substr(base.size()));
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(item["link"].get<std::string>().rfind("http://", 0), 0u);

  // Repeating the request with the served adver gets msg 0; a request without name and ver gets
  // msg 2.
  std::string cached = "/adhost/ad/ad1.php?name=OrvelMendkit&ver=1.46.65&lang=English&adver=" + def["adver"].get<std::string>();
  EXPECT_EQ(json::parse(Get(cached))["msg"], 0);
  EXPECT_EQ(json::parse(Get("/adhost/ad/ad1.php"))["msg"], 2);
  // Title mode ignores the cached adver and sends a single title-only item with align 5 and no
  // imgsrc.
  store_.SetSetting("ad-mode", "title");
  json title = json::parse(Get(cached));
  EXPECT_EQ(title["adgroup"][0]["adinfo"][0]["align"], 5);
  EXPECT_FALSE(title["adgroup"][0]["adinfo"][0].contains("imgsrc"));
  store_.SetSetting("ad-mode", "off");
  EXPECT_EQ(json::parse(Get(cached))["msg"], 2);
  Get("/adhost/ad/img/..%2Fdb.sqlite", &status);
  EXPECT_EQ(status, 404);
}

// The programs speak HTTP/1.0 and expect the server to close after the reply.
TEST_F(DevServerTest, AnswersHttp10RequestsAndSurvivesGarbage) {
  // halfClose: send only, as a client that gives up would.
  auto raw = [this](const std::string& request, bool halfClose = false) {
    // Uses a plain TCP socket so requests go out exactly as written, malformed ones included, and
    // reads until the server closes the connection.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      ::send(fd, request.data(), request.size(), 0);
      // Shutting down the writing side gives the server end of input right after the short
      // request.
      if (halfClose) ::shutdown(fd, SHUT_WR);
      char buf[4096];
      ssize_t n;
      while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return reply;
  };
  std::string body = Auth() + "&topic_ids=1";
  // An HTTP/1.0 request laid out with the headers the programs send, including an explicit
  // Content-Length.
  std::string reply = raw("POST /forum/ovpe_interface.php HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: "
                          "application/x-www-form-urlencoded\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows "
                          "NT 5.0; Maxthon)\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_NE(reply.find("get_topic_info_complete"), std::string::npos);

  // A non-HTTP line, a body shorter than its Content-Length and a broken multipart body must each
  // end without stopping the server.
  raw("GARBAGE\r\n\r\n", true);
  raw("POST /forum/ovpe_interface.php HTTP/1.0\r\nContent-Length: 99999\r\n\r\nshort", true);
  raw("POST /forum/ovpe_interface.php HTTP/1.0\r\nContent-Type: multipart/form-data; boundary=x\r\nContent-Length: "
      "20\r\n\r\n--x\r\nbroken\r\n\r\n--", true);
  // Reading to end of stream shows the connection is closed after an HTTP/1.0 request, even though
  // the reply's status line says HTTP/1.1.
  EXPECT_NE(raw("GET /forum/index.php?/topic/1- HTTP/1.0\r\n\r\n").find("HTTP/1.1 404"), std::string::npos);
  EXPECT_TRUE(server_->IsRunning());
}

}  // namespace
}  // namespace omk::dev
