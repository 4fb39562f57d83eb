#pragma once
// A tiny raw Winsock server on 127.0.0.1 for the client's tests: it records
// every request byte for byte and answers with a scripted reply, so tests can
// also play a server that answers 500, hangs up half-way or never answers.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace omk::test {

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();  // hangs up on every stalled client and waits for all threads
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool Listening() const { return port_ != 0; }
  int Port() const { return port_; }
  std::wstring Url(const std::string& pathAndQuery) const;

  // The raw bytes sent to every request, after which the connection closes.
  void SetReply(std::string raw);
  // The raw bytes for the next requests, one each in turn; after them the
  // reply set otherwise.
  void QueueReplies(std::vector<std::string> raws);
  // A complete 200 reply with Content-Length and this body.
  void SetOkReply(const std::string& body);
  // Sends raw (possibly nothing) and then holds the connection open, silent,
  // until the server is destroyed.
  void SetStallingReply(std::string raw);
  // Answers every request with a 200 reply whose body is the request target.
  void SetEchoTargetReply();
  // Sends raw one byte at a time, a byte every intervalMs: a server that
  // trickles and never gets to the end within any sensible time.
  void SetTricklingReply(std::string raw, DWORD intervalMs);
  // Sends head and then filler bytes for as long as the client reads them.
  void SetEndlessReply(std::string head);
  // Sends raw (possibly nothing) and then resets the connection (RST)
  // instead of closing it.
  void SetResettingReply(std::string raw);
  // Stops listening once this many connections (one or more) were
  // accepted: later ones are refused.
  void CloseListenerAfter(size_t connections);

  std::vector<std::string> Requests() const;
  // Connections accepted so far, also those that never sent a whole request.
  size_t Connections() const;

 private:
  void AcceptLoop();
  void Serve(SOCKET client);

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  HANDLE stopEvent_ = nullptr;
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::vector<std::thread> clients_;
  std::vector<std::string> requests_;
  std::vector<SOCKET> open_;  // clients still connected
  size_t connections_ = 0;
  std::string reply_;
  std::deque<std::string> queued_;
  bool stall_ = false;
  bool echo_ = false;
  DWORD trickleMs_ = 0;
  bool endless_ = false;
  bool reset_ = false;
  size_t acceptLimit_ = 0;  // 0: no limit
};

// A complete 200 reply with Content-Length and this body.
std::string OkReplyBytes(const std::string& body);

// A port on 127.0.0.1 where nothing listens.
int UnusedPort();

// The head of a raw request (up to the blank line) and its body.
std::string HeadOf(const std::string& request);
std::string BodyOf(const std::string& request);
// The value of a header exactly as sent (nothing trimmed but the one blank
// after the colon); found is false when the request has no such header.
std::string HeaderOf(const std::string& request, const std::string& name, bool* found = nullptr);

}  // namespace omk::test
