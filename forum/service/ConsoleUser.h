#pragma once
// The user at the physical console, as the service that runs as LocalSystem
// sees them: their own token, and acting as them for a while.
#include <windows.h>

#include "platform/win/Handles.h"

namespace omk {

// The console user's own primary token; invalid when nobody is logged on.
UniqueHandle ConsoleUserToken();

// Makes the calling thread act as the token's user until it goes out of
// scope, so that files are opened with that user's rights and never with the
// service's. Active() is false when the token is invalid or impersonation
// failed; the thread then keeps its own identity.
class ConsoleUserImpersonation {
 public:
  explicit ConsoleUserImpersonation(HANDLE primary_token);
  ~ConsoleUserImpersonation();
  ConsoleUserImpersonation(const ConsoleUserImpersonation&) = delete;
  ConsoleUserImpersonation& operator=(const ConsoleUserImpersonation&) = delete;

  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace omk
