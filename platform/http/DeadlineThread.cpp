/*
 * Runs a call on a detached thread and waits for a manual-reset event at most ms. The event and
 * outcome live in a shared block that the thread also holds, so a call finishing after the caller
 * gave up still writes to live memory.
 */
#include "platform/http/DeadlineThread.h"

#include <memory>
#include <thread>

#include "platform/DiagnosticLog.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

struct Shared {
  UniqueHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  BoundedOutcome outcome;
};

}  // namespace

std::optional<BoundedOutcome> RunWithDeadline(DWORD ms, std::function<BoundedOutcome()> call) {
  auto shared = std::make_shared<Shared>();
  // Without an event there is nothing to wait on, so the call runs unbounded here.
  if (!shared->done) return call();
  try {
    std::thread([shared, call = std::move(call)] {
      try {
        shared->outcome = call();
      } catch (...) {
        LogCaughtException(L"HTTP request thread");
        shared->outcome.result.failed = true;
      }
      SetEvent(shared->done.Get());
    }).detach();
  } catch (...) {
    LogCaughtException(L"HTTP request thread start");
    BoundedOutcome failed;
    failed.result.failed = true;
    return failed;
  }
  if (WaitForSingleObject(shared->done.Get(), ms) != WAIT_OBJECT_0) return std::nullopt;
  return std::move(shared->outcome);
}

}  // namespace omk
