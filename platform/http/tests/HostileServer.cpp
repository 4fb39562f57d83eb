/*
 * Runs a LocalHttpServer on the loopback address that misbehaves in one chosen way. The
 * constructor sets the server's reply by kind and queues any whole good replies to go out first.
 * Url, RequestCount and Misbehaving read that server. HangUp destroys it, after which RequestCount
 * returns 0.
 */
#include "platform/http/tests/HostileServer.h"

namespace omk::test {

namespace {

std::string Reply(const std::string& status, const std::string& body, size_t announced) {
  // The announced length is passed apart from the body, so a reply can announce more than it
  // carries.
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
         std::to_string(announced) + "\r\n\r\n" + body;
}

}  // namespace

const std::vector<HostileCase>& HostileCases() {
  static const std::vector<HostileCase> cases = {
      {"refused connection", Misbehaviour::Refused},
      {"silent server", Misbehaviour::Silent},
      {"a byte a second", Misbehaviour::Trickle},
      {"reply cut in the middle", Misbehaviour::CutShort},
      {"100 MB reply", Misbehaviour::Huge},
      {"HTTP 500", Misbehaviour::ServerError},
      {"reset", Misbehaviour::Reset},
      {"redirect loop", Misbehaviour::RedirectLoop},
      {"not its format", Misbehaviour::NotItsFormat},
      {"wrong types", Misbehaviour::WrongTypes},
  };
  return cases;
}

HostileServer::HostileServer(Misbehaviour kind, const ReplyBodies& bodies, std::vector<std::string> goodFirst)
    : kind_(kind), server_(std::make_unique<LocalHttpServer>()), goodFirst_(goodFirst.size()) {
  // When nothing listens, port_ stays 0 and no reply is set.
  if (!server_->Listening()) return;
  port_ = server_->Port();
  const std::string& good = bodies.good;
  switch (kind) {
    case Misbehaviour::Refused:
      // Nothing but the good replies is ever accepted.
      if (goodFirst.empty())
        port_ = UnusedPort();
      else
        server_->CloseListenerAfter(goodFirst.size());
      break;
    case Misbehaviour::Silent:
      server_->SetStallingReply("");
      break;
    case Misbehaviour::Trickle:
      server_->SetTricklingReply(Reply("200 OK", good, good.size()), 1000);
      break;
    case Misbehaviour::CutShort:
      // Half the body under the full announced length: a 10-byte good body sends 5 bytes while
      // announcing 10.
      server_->SetReply(Reply("200 OK", good.substr(0, good.size() / 2), good.size()));
      break;
    case Misbehaviour::Huge:
      // 100u << 20 announces 104857600 bytes, with the body sent for as long as the client reads.
      server_->SetEndlessReply(Reply("200 OK", "", 100u << 20));
      break;
    case Misbehaviour::ServerError:
      server_->SetReply(Reply("500 Internal Server Error", good, good.size()));
      break;
    case Misbehaviour::Reset:
      server_->SetResettingReply("");
      break;
    case Misbehaviour::RedirectLoop:
      // The Location header names this same server's /loop, so every redirect leads back to it.
      server_->SetReply("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(port_) +
                        "/loop\r\nContent-Length: 0\r\n\r\n");
      break;
    case Misbehaviour::NotItsFormat:
      server_->SetOkReply(bodies.notItsFormat);
      break;
    case Misbehaviour::WrongTypes:
      server_->SetOkReply(bodies.wrongTypes);
      break;
  }
  if (!goodFirst.empty()) {
    // Each queued body becomes a whole 200 reply. goodFirst_ already holds their count, taken in
    // the initializer before the move.
    for (std::string& body : goodFirst) body = OkReplyBytes(body);
    server_->QueueReplies(std::move(goodFirst));
  }
}

std::wstring HostileServer::Url(const std::string& pathAndQuery) const {
  const std::string url = "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  // Widening byte by byte is enough here because the address is plain ASCII.
  return std::wstring(url.begin(), url.end());
}

bool HostileServer::HoldsTheRequest() const {
  // Only a silent or trickling server keeps a request in flight until its deadline.
  return kind_ == Misbehaviour::Silent || kind_ == Misbehaviour::Trickle;
}

void HostileServer::HangUp() { server_.reset(); }

size_t HostileServer::RequestCount() const { return server_ ? server_->Requests().size() : 0; }

}  // namespace omk::test
