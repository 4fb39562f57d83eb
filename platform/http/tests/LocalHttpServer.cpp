#include "platform/http/tests/LocalHttpServer.h"

#include <algorithm>
#include <cstring>

namespace omk::test {

namespace {

// Runs WSAStartup once per process, on first use, through the function-local static in
// EnsureWinsock.
struct WinsockStartup {
  WinsockStartup() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
};

void EnsureWinsock() { static WinsockStartup startup; }

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first, so _strnicmp never reads past the end of either string.
  return a.size() == b.size() && _strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A client is served without ever blocking on it for long: a peer that
// stops reading (or never sends) must not hold the server up. Under Wine a
// program that ends in the middle of a request can leave its connection open
// for ever, so the stop event is looked at every 50 ms.
constexpr DWORD kStopCheckMs = 50;

// Waits until s can be read (or written); false when the server stops first
// or the socket failed.
bool WaitForClient(SOCKET s, bool forWriting, HANDLE stop) {
  for (;;) {
    // The stop event is polled without waiting. The 50 ms select timeout below brings the loop
    // back here.
    if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return false;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(s, &ready);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(s, &failed);
    timeval wait = {0, kStopCheckMs * 1000};
    // Winsock ignores the first select argument. A socket that shows up in the failed set ends the
    // wait with false instead of looping.
    const int n = select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed, &wait);
    if (n < 0 || FD_ISSET(s, &failed)) return false;
    if (n > 0) return true;
  }
}

// Reads one request: the head, then as many body bytes as Content-Length says.
std::string ReadRequest(SOCKET s, HANDLE stop) {
  std::string data;
  char buffer[4096];
  size_t headEnd = std::string::npos;
  size_t wanted = 0;
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        bool found = false;
        const std::string length = HeaderOf(data, "Content-Length", &found);
        // wanted is the whole request size: head, plus the 4-byte blank line, plus Content-Length.
        // For example, a head ending at 120 with length 30 gives 154. Without the header, any body
        // bytes are ignored.
        wanted = headEnd + 4 + (found ? std::strtoul(length.c_str(), nullptr, 10) : 0);
      }
    }
    if (headEnd != std::string::npos && data.size() >= wanted) return data;
    // When the peer closes or the server stops, the bytes read so far are returned, so a partial
    // request is still recorded.
    if (!WaitForClient(s, false, stop)) return data;
    const int got = recv(s, buffer, sizeof(buffer), 0);
    if (got <= 0) return data;
    data.append(buffer, static_cast<size_t>(got));
  }
}

// Sends all bytes; false when the client went away or the server stops first.
bool SendAll(SOCKET s, const char* bytes, size_t length, HANDLE stop) {
  size_t sent = 0;
  while (sent < length) {
    if (!WaitForClient(s, true, stop)) return false;
    // Sends at most 16 KiB per call. A would-block error loops back to wait for writability again.
    const int n = send(s, bytes + sent, static_cast<int>(std::min<size_t>(length - sent, 16 * 1024)), 0);
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Always states the length and asks the client to close.
std::string OkReply(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  EnsureWinsock();
  // The event is manual-reset, so once it is set every waiter sees it.
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener_ == INVALID_SOCKET) return;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  // The address has port 0, so the system picks one and getsockname reads it back. On any failure
  // the constructor returns without starting the accept thread.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, SOMAXCONN) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  // Until a Set call, every connection gets a 200 with an empty body.
  SetOkReply("");
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  SetEvent(stopEvent_);
  // The accept thread is joined first because AcceptLoop appends to clients_ and open_. After the
  // join, neither list grows.
  if (acceptThread_.joinable()) acceptThread_.join();
  // No new clients now. Every client still connected is hung up on: one
  // still sending its request (or something that is no request), and one
  // that stopped reading a long reply; then wait for them all.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only shutdown happens here. Each socket is closed by its own thread, after that thread
    // removes it from open_.
    for (SOCKET s : open_) shutdown(s, SD_BOTH);
  }
  for (std::thread& t : clients_) t.join();
  // The listener may already be closed and marked invalid by the accept limit.
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  CloseHandle(stopEvent_);
}

std::wstring LocalHttpServer::Url(const std::string& pathAndQuery) const {
  const std::string url = "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  // Widens byte by byte, which is exact only for ASCII targets.
  return std::wstring(url.begin(), url.end());
}

// Clears every mode. Each Set variant calls this first and then sets its own flag under a second
// lock, so a connection served between the two locks gets the plain reply.
void LocalHttpServer::SetReply(std::string raw) {
  std::lock_guard<std::mutex> lock(mutex_);
  reply_ = std::move(raw);
  stall_ = false;
  echo_ = false;
  trickleMs_ = 0;
  endless_ = false;
  reset_ = false;
}

void LocalHttpServer::SetTricklingReply(std::string raw, DWORD intervalMs) {
  SetReply(std::move(raw));
  std::lock_guard<std::mutex> lock(mutex_);
  trickleMs_ = intervalMs;
}

void LocalHttpServer::SetEndlessReply(std::string head) {
  SetReply(std::move(head));
  std::lock_guard<std::mutex> lock(mutex_);
  endless_ = true;
}

void LocalHttpServer::SetResettingReply(std::string raw) {
  SetReply(std::move(raw));
  std::lock_guard<std::mutex> lock(mutex_);
  reset_ = true;
}

void LocalHttpServer::CloseListenerAfter(size_t connections) {
  std::lock_guard<std::mutex> lock(mutex_);
  // 0 means no limit.
  acceptLimit_ = connections;
}

void LocalHttpServer::SetOkReply(const std::string& body) { SetReply(OkReply(body)); }

void LocalHttpServer::QueueReplies(std::vector<std::string> raws) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces any earlier queue. Each queued reply is used once, in order, before the regular reply
  // applies again.
  queued_.assign(raws.begin(), raws.end());
}

void LocalHttpServer::SetStallingReply(std::string raw) {
  SetReply(std::move(raw));
  std::lock_guard<std::mutex> lock(mutex_);
  stall_ = true;
}

// reply_ is left as it is and simply not used while echo_ is set. Any later SetReply clears echo_.
void LocalHttpServer::SetEchoTargetReply() {
  std::lock_guard<std::mutex> lock(mutex_);
  echo_ = true;
  stall_ = false;
  trickleMs_ = 0;
  endless_ = false;
  reset_ = false;
}

size_t LocalHttpServer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

std::vector<std::string> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LocalHttpServer::AcceptLoop() {
  while (!stopping_ && listener_ != INVALID_SOCKET) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener_, &readable);
    timeval wait = {0, 20000};  // only bounds how long the destructor waits
    // A timeout or an error only loops back to check stopping_ again.
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    // The lock is held while the thread starts, so the destructor's shutdown loop can never miss
    // this socket.
    std::lock_guard<std::mutex> lock(mutex_);
    ++connections_;
    open_.push_back(client);
    clients_.emplace_back([this, client] { Serve(client); });
    // For example, with CloseListenerAfter(2) the second accept closes the listener, and the loop
    // ends because listener_ is invalid.
    if (acceptLimit_ != 0 && connections_ >= acceptLimit_) {
      closesocket(listener_);
      listener_ = INVALID_SOCKET;
    }
  }
}

void LocalHttpServer::Serve(SOCKET client) {
  // Never blocking: every wait is a select that also watches the stop event.
  u_long nonBlocking = 1;
  ioctlsocket(client, FIONBIO, &nonBlocking);
  // The read happens outside the lock, so a slow client does not hold up other connections or the
  // Set calls.
  const std::string request = ReadRequest(client, stopEvent_);
  std::string reply;
  bool stall = false;
  DWORD trickleMs = 0;
  bool endless = false;
  bool reset = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    // The settings are copied under the lock, so a Set call made mid-reply does not change this
    // connection.
    reply = reply_;
    stall = stall_;
    trickleMs = trickleMs_;
    endless = endless_;
    reset = reset_;
    const bool queued = !queued_.empty();
    if (queued) {
      // A queued reply goes out whole and plain, whatever the others do.
      reply = queued_.front();
      queued_.pop_front();
      stall = false;
      trickleMs = 0;
      endless = false;
      reset = false;
    }
    if (echo_ && !queued) {
      // The target is the text between the first two spaces, so "GET /t3/4 HTTP/1.1" echoes
      // "/t3/4". A line with fewer than two spaces echoes an empty body.
      const size_t start = request.find(' ');
      const size_t end = request.find(' ', start + 1);
      reply = OkReply(start == std::string::npos || end == std::string::npos
                          ? std::string()
                          : request.substr(start + 1, end - start - 1));
    }
  }
  bool whole = true;
  if (trickleMs != 0) {
    for (char c : reply) {
      // The wait on the stop event doubles as the delay between bytes, so a stop ends the trickle
      // at once.
      if (WaitForSingleObject(stopEvent_, trickleMs) == WAIT_OBJECT_0 || !SendAll(client, &c, 1, stopEvent_)) {
        whole = false;
        break;
      }
    }
  } else {
    whole = SendAll(client, reply.data(), reply.size(), stopEvent_);
  }
  // Filler is sent only after the whole head went out. It continues until the client goes away or
  // the server stops.
  if (endless && whole) {
    const std::string filler(64 * 1024, 'x');
    while (SendAll(client, filler.data(), filler.size(), stopEvent_)) {
    }
  }
  // Holds the connection open until the destructor sets the event.
  if (stall) WaitForSingleObject(stopEvent_, INFINITE);
  if (reset) {
    // A linger of no time makes the close a reset.
    linger abort = {1, 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof(abort));
  } else {
    // A half-close with FIN tells the client a read-until-close body has ended.
    shutdown(client, SD_SEND);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removed from open_ before the close, so the destructor never shuts down a handle that has
    // already been closed.
    open_.erase(std::find(open_.begin(), open_.end(), client));
  }
  closesocket(client);
}

std::string OkReplyBytes(const std::string& body) { return OkReply(body); }

int UnusedPort() {
  EnsureWinsock();
  // Binds port 0 to learn a free port, then closes the socket so nothing listens there. The
  // function returns 0 if bind or getsockname fails.
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  closesocket(s);
  return port;
}

std::string HeadOf(const std::string& request) {
  const size_t end = request.find("\r\n\r\n");
  // end+2 keeps the CR LF of the last header line, so every header line in the head ends in CR LF.
  // Without a blank line, the whole request counts as head.
  return end == std::string::npos ? request : request.substr(0, end + 2);
}

std::string BodyOf(const std::string& request) {
  const size_t end = request.find("\r\n\r\n");
  // A request without a blank line has no body.
  return end == std::string::npos ? std::string() : request.substr(end + 4);
}

std::string HeaderOf(const std::string& request, const std::string& name, bool* found) {
  // found is cleared first, so it is false whenever the loop finds no match.
  if (found) *found = false;
  const std::string head = HeadOf(request);
  size_t line = head.find("\r\n");
  // Starts after the request line. The second test stops at the final CR LF kept by HeadOf.
  while (line != std::string::npos && line + 2 < head.size()) {
    const size_t start = line + 2;
    const size_t end = head.find("\r\n", start);
    const std::string text = head.substr(start, end - start);
    const size_t colon = text.find(':');
    // The first matching line wins, and the name is compared without regard to case.
    if (colon != std::string::npos && EqualsIgnoringCase(text.substr(0, colon), name)) {
      if (found) *found = true;
      size_t value = colon + 1;
      // Drops at most one space after the colon, so "content-length:2" and "Content-Length: 2"
      // both yield "2".
      if (value < text.size() && text[value] == ' ') ++value;
      return text.substr(value);
    }
    line = end;
  }
  return "";
}

}  // namespace omk::test
