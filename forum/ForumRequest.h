#pragma once
// What the three forum requests share: one POST to the forum interface on a
// worker thread of its own, a reply kept for the completion event, and a
// failed flag. The caller creates the request, sets OnTerminate and calls
// Start(); in OnTerminate (user-interface thread) it reads Failed() and
// ReplyText(); the object then frees itself.
#include <string>
#include <vector>

#include "forum/ForumConstants.h"
#include "platform/http/HttpClient.h"
#include "platform/win/WorkerThread.h"

namespace omk {

class ForumRequest : public WorkerThread {
 public:
  bool Failed() const { return failed_; }
  // The reply body decoded as UTF-8; empty or partial after a failure.
  std::wstring ReplyText() const;
  const std::string& ReplyBytes() const { return reply_; }
  const std::wstring& Address() const { return address_; }

 protected:
  ForumRequest(const ForumConstants& forum, DWORD readTimeoutMs);
  void Execute() override;
  // Sends the request; the subclasses say how.
  virtual HttpResult Send(const PostOptions& options) = 0;

 private:
  std::wstring address_;
  PostOptions options_;
  std::string reply_;
  bool failed_ = false;
};

}  // namespace omk
