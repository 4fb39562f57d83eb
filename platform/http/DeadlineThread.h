#pragma once
// A WinINet call bounded by its deadline whatever the system's WinINet does.
// Closing a request's handle ends a blocking call on Windows, but not every
// WinINet does so (a server that sends an endless header holds Wine's for
// ever). The call therefore runs on a thread of its own; the caller waits for
// it until the deadline and a short grace, and leaves a call that outlives
// them to end alone: it owns everything it touches.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/http/HttpClient.h"

namespace omk {

struct BoundedOutcome {
  HttpResult result;
  std::wstring cause;  // why it failed, when the call said so
  DWORD error = 0;     // the call's last error
};

// The call's outcome, or nullopt when it did not end within ms (or no thread
// could be started and it ran here: then it is never nullopt).
std::optional<BoundedOutcome> RunWithDeadline(DWORD ms, std::function<BoundedOutcome()> call);

}  // namespace omk
