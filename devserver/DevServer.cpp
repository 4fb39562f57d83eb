#include "devserver/DevServer.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "devserver/AssistInterface.h"
#include "devserver/PlainName.h"
#include "devserver/PngPicture.h"
#include "devserver/SiteContent.h"

namespace omk::dev {
namespace {

const char kHtml[] = "text/html; charset=utf-8";
const char kJson[] = "application/json; charset=utf-8";
const char kText[] = "text/plain; charset=utf-8";

// The query of the request line as sent (for "index.php?/topic/N-").
std::string RawQuery(const httplib::Request& req) {
  size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

// rfind starting at position 0 can only match at the start of s.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

DevServer::DevServer(DevStore& store, ForumSettings settings)
    : server_(std::make_unique<httplib::Server>()), store_(store), settings_(std::move(settings)) {
  // Caps a request body at 16 × 1024 × 1024 bytes; httplib refuses larger ones before any handler
  // runs.
  server_->set_payload_max_length(16 * 1024 * 1024);
  // Any exception from any route becomes a 500 with the same fixed JSON body.
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("{\"msg\":\"server_error\"}", kJson);
  });
  RegisterRoutes();
}

DevServer::~DevServer() = default;

int DevServer::Bind(int port) {
  // Port 0 asks httplib for a free port and keeps the one it returns. A given port is kept on
  // success and -1 otherwise. port_ is read later by base().
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  return port_;
}

bool DevServer::Run() { return server_->listen_after_bind(); }
void DevServer::Stop() { server_->stop(); }
bool DevServer::IsRunning() const { return server_->is_running(); }

void DevServer::RegisterRoutes() {
  httplib::Server& s = *server_;
  // The address the programs used to reach us, so that links come back here.
  auto base = [this](const httplib::Request& req) {
    std::string host = req.get_header_value("Host");
    if (host.empty() || host.find_first_of(" /\\\"<>") != std::string::npos) host = "127.0.0.1:" + std::to_string(port_);
    return "http://" + host;
  };

  // Help forum.
  s.Post("/forum/ovpe_interface.php", [this](const httplib::Request& req, httplib::Response& res) {
    FormFields fields;
    UploadedFile file;
    if (req.is_multipart_form_data()) {
      for (const auto& [name, part] : req.files) {
        if (name == "upload_image" && !part.filename.empty()) {
          file.present = true;
          file.fileName = part.filename;
          file.content = part.content;
        } else {
          fields.emplace_back(name, part.content);
        }
      }
      if (!file.present && req.has_file("upload_image")) file.present = true;
    } else {
      fields = DecodeForm(req.body);
    }
    std::lock_guard<std::mutex> lock(storeLock_);
    res.set_content(HandleForumRequest(store_, settings_, fields, file), kJson);
  });
  // The raw query "/topic/123-some-title" selects topic 123 (1 to 12 digits followed by '-'), and
  // an unknown id gives a 404 page. Any other query lists up to 50 topics.
  s.Get("/forum/index.php", [this, base](const httplib::Request& req, httplib::Response& res) {
    static const std::regex topicQuery("^/topic/([0-9]{1,12})-.*");
    std::smatch m;
    std::string query = RawQuery(req);
    std::lock_guard<std::mutex> lock(storeLock_);
    if (std::regex_match(query, m, topicQuery)) {
      auto topic = store_.LoadTopic(std::strtoll(m[1].str().c_str(), nullptr, 10));
      if (!topic) {
        res.status = 404;
        res.set_content(NotFoundPage("This topic does not exist."), kHtml);
        return;
      }
      res.set_content(ForumTopicPage(*topic, base(req) + "/forum"), kHtml);
      return;
    }
    res.set_content(ForumIndexPage(store_.ListTopics(50), base(req) + "/forum"), kHtml);
  });
  // httplib matches this as a regex, so it serves both "/forum" and "/forum/".
  s.Get("/forum/?", [this, base](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(storeLock_);
    res.set_content(ForumIndexPage(store_.ListTopics(50), base(req) + "/forum"), kHtml);
  });
  // Both path parts must pass IsPlainName and an upload folder must be set; otherwise the reply is
  // 404. The file is read whole and served as PNG whatever its bytes are.
  s.Get(R"(/forum/uploads/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string dir = req.matches[1], name = req.matches[2];
    std::ifstream in(std::filesystem::path(settings_.uploadFolder) / dir / name, std::ios::binary);
    if (!IsPlainName(dir) || !IsPlainName(name) || settings_.uploadFolder.empty() || !in) {
      res.status = 404;
      return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), "image/png");
  });

  // Assistance interface, on the interface host and on the community site.
  auto assist = [this, base](const httplib::Request& req, httplib::Response& res) {
    FormFields query = DecodeForm(RawQuery(req));
    FormFields body = req.method == "POST" ? DecodeForm(req.body) : FormFields();
    std::lock_guard<std::mutex> lock(storeLock_);
    res.set_content(HandleAssistRequest(store_, query, body, base(req) + "/ask/"), kJson);
  };
  for (const char* path : {"/assist/interface.php", "/ask/interface.php"}) {
    s.Get(path, assist);
    s.Post(path, assist);
  }
  // /assist/ itself shows the community start page, with links under /ask/.
  s.Get("/assist/", [base](const httplib::Request& req, httplib::Response& res) {
    res.set_content(CommunityPage("start", base(req) + "/ask/", {}), kHtml);
  });
  // page is everything after /ask/. "topic/N" with 1 to 12 digits shows that topic. "signout"
  // drops the token from the store. A fixed list of names render as themselves, with "" and
  // index.php rendered as "start". Anything else gives 404.
  s.Get(R"(/ask/(.*))", [this, base](const httplib::Request& req, httplib::Response& res) {
    const std::string page = req.matches[1];
    const std::string site = base(req) + "/ask/";
    FormFields query = DecodeForm(RawQuery(req));
    const std::string token = FieldValue(query, "token");
    static const std::regex topicPath("^topic/([0-9]{1,12})$");
    std::smatch m;
    std::lock_guard<std::mutex> lock(storeLock_);
    if (std::regex_match(page, m, topicPath)) {
      // Opening a topic from a message counts as reading its messages.
      if (int64_t user = store_.UserOfToken(token)) store_.MarkMessagesRead(user, std::strtoll(m[1].str().c_str(), nullptr, 10));
      res.set_content(CommunityPage("topic", site, m[1]), kHtml);
    } else if (page == "index.php" && FieldValue(query, "to") == "forgot") {
      res.set_content(CommunityPage("forgot", site, {}), kHtml);
    } else if (page == "signout") {
      store_.SignOut(token);
      res.set_content(CommunityPage("signout", site, {}), kHtml);
    } else if (page.empty() || page == "index.php" || page == "new-topic" || page == "signin" || page == "signup" ||
               page == "screenshot") {
      res.set_content(CommunityPage(page.empty() || page == "index.php" ? "start" : page, site, {}), kHtml);
    } else {
      res.status = 404;
      res.set_content(NotFoundPage("No such page."), kHtml);
    }
  });

  // Product web site: the update and news documents and plain pages.
  s.Get("/web/update/mendkitverinfo.htm", [this, base](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(storeLock_);
    res.set_content(UpdateDocument(store_.GetSetting("update-build", kNewestBuild), base(req) + "/web"), kText);
  });
  // The news id, width and height come from settings, defaulting to "1", "0" and "0".
  s.Get("/web/news/mendkitnews.htm", [this, base](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(storeLock_);
    res.set_content(NewsDocument(store_.GetSetting("news-id", "1"), store_.GetSetting("news-width", "0"),
                                 store_.GetSetting("news-height", "0"), base(req) + "/web"),
                    kText);
  });
  // Catches every other path under /web, and /web itself. httplib tries routes in registration
  // order, so the two documents above match first.
  s.Get(R"(/web(/.*)?)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(WebSitePage(req.path), kHtml);
  });

  // Advertisement host.
  s.Get("/adhost/ad/ad1.php", [this, base](const httplib::Request& req, httplib::Response& res) {
    FormFields query = DecodeForm(RawQuery(req));
    std::string mode;
    {
      std::lock_guard<std::mutex> lock(storeLock_);
      mode = store_.GetSetting("ad-mode", "on");
    }
    res.set_content(AdDefinition(query, mode, base(req) + "/adhost", base(req) + "/web"), kJson);
  });
  // Only names that IsAdPicture accepts are served. Each is a 64x64 gradient PNG made on every
  // request, with one colour pair for names starting with "ad_sweep" and another for the rest.
  s.Get(R"(/adhost/ad/img/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (!IsAdPicture(name)) {
      res.status = 404;
      return;
    }
    bool sweep = StartsWith(name, "ad_sweep");
    res.set_content(MakeGradientPng(64, 64, sweep ? 0x2A7FD4 : 0x7AA800, sweep ? 0xE8F2FC : 0xF0F8E0), "image/png");
  });
}

}  // namespace omk::dev
