// omk_devserver: the local stand-in for the maker's sites, and the tools that
// play the other side of the forum and the assistance site by hand.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/DevStore.h"

namespace {

using omk::dev::DevServer;
using omk::dev::DevStore;

// Printed for any malformed command line, after which main returns 2. A failing command returns 1
// through Fail.
const char kUsage[] =
    "usage: omk_devserver COMMAND --data FOLDER [options]\n"
    "  serve [--port N] [--port-file FILE] [--access-key KEY]\n"
    "                          serve on 127.0.0.1 (port 0 or none: a free port)\n"
    "  reply --topic N|latest --text TEXT [--author NAME]  add a reply to a forum topic\n"
    "  best-answer --topic N [--post N]                 mark a best answer (default: last reply)\n"
    "  topic --topic N                                  print a topic's posts and best answer\n"
    "  assist-user --user NAME --email ADDRESS --password TEXT\n"
    "                                                   register an assistance account\n"
    "  assist-message --user NAME --topic-id N --title TEXT\n"
    "                                                   queue a message for an assistance account\n"
    "  set --key KEY --value VALUE                      update-build, news-id, news-width,\n"
    "                                                   news-height, ad-mode (on, title, off)\n";

// Non-null only while Serve is inside Run, so a signal at any other time does nothing.
DevServer* g_server = nullptr;

// Stop makes Run return, so Serve clears g_server and returns normally.
void OnSignal(int) {
  if (g_server) g_server->Stop();
}

int Fail(const std::string& why) {
  std::cerr << "omk_devserver: " << why << "\n";
  return 1;
}

// Gives 0 for anything that is not a whole positive decimal number: "12" gives 12, while "12x",
// "-3", "0" and "" all give 0.
int64_t ToId(const std::string& s) {
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  return (s.empty() || *end != '\0' || v <= 0) ? 0 : v;
}

// Uploaded images are kept in <data>/uploads.
int Serve(DevStore& store, const std::string& data, std::map<std::string, std::string>& opt) {
  omk::dev::ForumSettings settings;
  if (opt.count("access-key")) settings.accessKey = opt["access-key"];
  settings.uploadFolder = (std::filesystem::path(data) / "uploads").string();
  DevServer server(store, settings);
  // A missing --port, or one that atoi reads as 0, binds any free port. A failed Bind returns -1,
  // which the check below catches.
  int port = server.Bind(opt.count("port") ? std::atoi(opt["port"].c_str()) : 0);
  if (port <= 0) return Fail("cannot listen on the port");
  if (opt.count("port-file")) {
    // The port is written to a .tmp file and then renamed, so the file named by --port-file holds
    // a complete number once it exists.
    std::string tmp = opt["port-file"] + ".tmp";
    std::ofstream(tmp) << port << "\n";
    std::filesystem::rename(tmp, opt["port-file"]);
  }
  std::cout << "listening on http://127.0.0.1:" << port << std::endl;
  // The signal handlers are installed only after g_server points at the live server. It is cleared
  // before server goes out of scope.
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  bool ok = server.Run();
  g_server = nullptr;
  return ok ? 0 : 1;
}

}  // namespace

// Options after the command must come in "--name value" pairs; a bare word or a trailing flag
// prints the usage. A repeated option keeps its last value. The --data folder is required, is
// created if missing, and its devserver.sqlite database is opened before any command runs.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string command = argv[1];
  std::map<std::string, std::string> opt;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
      std::cerr << kUsage;
      return 2;
    }
    opt[a.substr(2)] = argv[++i];
  }
  if (!opt.count("data")) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(opt["data"], ec);
  DevStore store;
  if (!store.Open((std::filesystem::path(opt["data"]) / "devserver.sqlite").string()))
    return Fail("cannot open the database in " + opt["data"]);

  if (command == "serve") return Serve(store, opt["data"], opt);
  if (command == "reply") {
    // "latest": the topic posted last, which is the one just asked in a demonstration.
    int64_t topic = ToId(opt["topic"]);
    // When no topic exists, topic stays 0 and a zero result from AddReply is reported as "no such
    // topic".
    if (opt["topic"] == "latest") {
      std::vector<omk::dev::ForumTopic> newest = store.ListTopics(1);
      if (!newest.empty()) topic = newest[0].id;
    }
    // The author defaults to "helper", and the new post's id is printed.
    int64_t post = store.AddReply(topic, opt.count("author") ? opt["author"] : "helper", opt["text"]);
    if (post == 0) return Fail("no such topic");
    std::cout << post << "\n";
    return 0;
  }
  if (command == "best-answer") {
    // Without --post, 0 is passed on, which the usage text describes as the last reply.
    return store.MarkBestAnswer(ToId(opt["topic"]), opt.count("post") ? ToId(opt["post"]) : 0)
               ? 0
               : Fail("no such topic or reply");
  }
  if (command == "topic") {
    // Prints one JSON line; a negative post count gives exit status 1.
    auto info = store.GetTopicInfo(ToId(opt["topic"]));
    std::cout << "{\"id\":" << info.id << ",\"posts\":" << info.posts << ",\"best_answer_id\":" << info.bestAnswerId
              << "}\n";
    return info.posts < 0 ? 1 : 0;
  }
  if (command == "assist-user") {
    // This is the store's SignUp without the name, e-mail and password-length checks that the web
    // sign-up applies first.
    std::string why = store.SignUp(opt["user"], opt["email"], opt["password"]);
    return why.empty() ? 0 : Fail(why);
  }
  if (command == "assist-message") {
    return store.QueueAssistMessage(opt["user"], ToId(opt["topic-id"]), opt["title"]) ? 0 : Fail("no such user");
  }
  if (command == "set") {
    return store.SetSetting(opt["key"], opt["value"]) ? 0 : Fail("cannot store the setting");
  }
  std::cerr << kUsage;
  return 2;
}
