/*
 * Arms a one-shot timer-queue timer whose callback closes the request handle. The destructor
 * deletes the timer and lets go of a handle the timer closed.
 */
#include "platform/http/RequestDeadline.h"

namespace omk {

RequestDeadline::RequestDeadline(UniqueInternetHandle& request, DWORD ms) : request_(request), handle_(request.Get()) {
  // If no timer is created, there is no deadline and the destructor has no timer to delete.
  if (!CreateTimerQueueTimer(&timer_, nullptr, &RequestDeadline::Expire, this, ms, 0, WT_EXECUTEONLYONCE))
    timer_ = nullptr;
}

RequestDeadline::~RequestDeadline() {
  // INVALID_HANDLE_VALUE: returns only after a running expiry has ended.
  if (timer_) DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
  if (expired_.load()) request_.Release();
}

void CALLBACK RequestDeadline::Expire(PVOID self, BOOLEAN) {
  auto* deadline = static_cast<RequestDeadline*>(self);
  deadline->expired_.store(true);
  InternetCloseHandle(deadline->handle_);
}

}  // namespace omk
