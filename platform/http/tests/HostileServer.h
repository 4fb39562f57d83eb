#pragma once
// A server on the loopback address that misbehaves in one way for every
// request it gets, for the tests that run each request of the programs
// against every way a server or a network lets a client down. A request
// kind gives the bodies its server would send: a good reply (a 500 carries
// it too, and a reply cut short carries its first half), one that is not of
// its format at all, and one of its format whose values have the wrong types.
#include <memory>
#include <string>
#include <vector>

#include "platform/http/tests/LocalHttpServer.h"

namespace omk::test {

enum class Misbehaviour {
  Refused,       // nothing listens
  Silent,        // takes the request and never answers
  Trickle,       // a byte a second
  CutShort,      // half the announced body, then the connection closes
  Huge,          // an announced body of 100 MB, sent for as long as it is read
  ServerError,   // HTTP 500 with a good body
  Reset,         // the connection is reset (RST) instead of answered
  RedirectLoop,  // every address moved to itself
  NotItsFormat,  // 200 with a body of no use (not JSON, not the document)
  WrongTypes,    // 200 with a body of the right format and the wrong types
};

struct HostileCase {
  const char* name;
  Misbehaviour kind;
};

// Every misbehaviour once.
const std::vector<HostileCase>& HostileCases();

struct ReplyBodies {
  std::string good;
  std::string notItsFormat;
  std::string wrongTypes;
};

class HostileServer {
 public:
  // goodFirst: whole good replies sent to the first requests before the
  // misbehaviour starts (for a request that follows another one).
  HostileServer(Misbehaviour kind, const ReplyBodies& bodies, std::vector<std::string> goodFirst = {});

  bool Listening() const { return server_ && server_->Listening(); }
  // An address on this server; refused: on a port where nothing listens
  // (once the good replies, if any, are sent).
  std::wstring Url(const std::string& pathAndQuery) const;
  // Whether a request stays in flight until its deadline (seconds away):
  // the test hangs up instead, which cuts the reply short.
  bool HoldsTheRequest() const;
  void HangUp();
  // Requests received so far (0 once hung up).
  size_t RequestCount() const;
  // Whether a request past the good replies has come in.
  bool Misbehaving() const { return RequestCount() > goodFirst_; }

 private:
  Misbehaviour kind_;
  std::unique_ptr<LocalHttpServer> server_;
  int port_ = 0;
  size_t goodFirst_ = 0;
};

}  // namespace omk::test
