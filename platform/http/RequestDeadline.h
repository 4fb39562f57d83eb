#pragma once
// The overall deadline of a WinINet request. WinINet's own time-outs bound
// each wait for the network, not the request: a server that trickles a byte
// now and then holds a blocking call for ever. When the deadline passes, the
// request handle is closed from a timer thread, which WinINet documents as
// the way to end a blocking call on it: the call returns at once with an
// error.
#include <windows.h>

#include <atomic>

#include "platform/http/InternetHandle.h"

namespace omk {

class RequestDeadline {
 public:
  // Arms the deadline for request, milliseconds from now.
  RequestDeadline(UniqueInternetHandle& request, DWORD ms);
  // Disarms it, waiting for an expiry that is running. A handle the expiry
  // closed is let go, so that it is not closed twice.
  ~RequestDeadline();
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  bool Expired() const { return expired_.load(); }

 private:
  static void CALLBACK Expire(PVOID self, BOOLEAN);

  UniqueInternetHandle& request_;
  HINTERNET handle_;
  HANDLE timer_ = nullptr;
  std::atomic<bool> expired_{false};
};

}  // namespace omk
