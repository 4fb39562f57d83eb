/*
 * Holds the shared setup of a form-encoded POST to the forum interface and runs it on the worker
 * thread, keeping the raw reply and the failure flag.
 */
#include "forum/ForumRequest.h"

#include "platform/http/ReplyText.h"

namespace omk {

ForumRequest::ForumRequest(const ForumConstants& forum, DWORD readTimeoutMs) : address_(InterfaceAddress(forum)) {
  options_.agent = kForumUserAgent;
  options_.contentType = L"application/x-www-form-urlencoded";
  options_.readTimeoutMs = readTimeoutMs;
}

std::wstring ForumRequest::ReplyText() const { return Utf8ReplyText(reply_); }

void ForumRequest::Execute() {
  failed_ = true;  // stays set should sending throw
  HttpResult result = Send(options_);
  // The body is kept even on failure, so ReplyText can give a partial reply.
  reply_ = std::move(result.body);
  failed_ = result.failed;
}

}  // namespace omk
