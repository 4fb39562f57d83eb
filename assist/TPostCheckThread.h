#pragma once
// The client's message query: a GET of the community site's message address
// with the token, on a worker of its own. Lives like TPostLoginThread.
#include <string>

#include "platform/win/WorkerThread.h"

namespace omk::assist {

class TPostCheckThread : public WorkerThread {
 public:
  // site: the community site's root; the address is built from it and token.
  TPostCheckThread(std::wstring site, std::wstring token);
  // The reply decoded from the ANSI code page; empty when the request failed.
  const std::wstring& Reply() const { return reply_; }

 protected:
  void Execute() override;

 private:
  std::wstring site_, token_, reply_;
};

}  // namespace omk::assist
