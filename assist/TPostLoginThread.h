#pragma once
// The sign-in worker: posts the user name (or e-mail address) and password to
// the interface host and keeps the reply. Created by new, started with
// Start(); it frees itself after its end event, which runs on the
// user-interface thread and reads Reply(). Clearing the end event before it
// runs detaches the worker: it still ends and frees itself, its reply dropped.
#include <string>

#include "platform/win/WorkerThread.h"

namespace omk::assist {

class TPostLoginThread : public WorkerThread {
 public:
  TPostLoginThread(std::wstring interfaceHost, std::wstring userOrEmail, std::wstring password);
  // The reply decoded as UTF-8; empty when the request failed.
  const std::wstring& Reply() const { return reply_; }

 protected:
  void Execute() override;

 private:
  std::wstring interfaceHost_, userOrEmail_, password_, reply_;
};

}  // namespace omk::assist
