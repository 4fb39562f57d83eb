#pragma once
// The HTTP side of the stand-in: one server on 127.0.0.1 that plays all of
// the maker's hosts under path prefixes, so that one port serves them all:
//   /web      product web site (update and news documents, pages)
//   /forum    help forum (interface, topic pages, uploaded images)
//   /adhost   advertisement host (script and pictures)
//   /assist/  assistance interface host
//   /ask/     community site
#include <memory>
#include <mutex>
#include <string>

#include "devserver/DevStore.h"
#include "devserver/ForumInterface.h"

namespace httplib {
class Server;
}

namespace omk::dev {

class DevServer {
 public:
  DevServer(DevStore& store, ForumSettings settings);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Binds 127.0.0.1:port (0: any free port). Returns the port, -1 on failure.
  int Bind(int port);
  // Serves until Stop(); false when it could not serve.
  bool Run();
  void Stop();
  bool IsRunning() const;

 private:
  void RegisterRoutes();
  std::unique_ptr<httplib::Server> server_;
  DevStore& store_;
  ForumSettings settings_;
  std::mutex storeLock_;  // the handlers run on a pool of threads
  int port_ = 0;
};

}  // namespace omk::dev
