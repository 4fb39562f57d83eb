#pragma once
// The sign-up worker: posts user name, e-mail address and password to the
// interface host and keeps the reply. Lives like TPostLoginThread.
#include <string>

#include "platform/win/WorkerThread.h"

namespace omk::assist {

class TPostThread : public WorkerThread {
 public:
  TPostThread(std::wstring interfaceHost, std::wstring userName, std::wstring email, std::wstring password);
  // The reply decoded as UTF-8; empty when the request failed.
  const std::wstring& Reply() const { return reply_; }

 protected:
  void Execute() override;

 private:
  std::wstring interfaceHost_, userName_, email_, password_, reply_;
};

}  // namespace omk::assist
