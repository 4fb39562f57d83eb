/*
 * Gets the token of the user at the console session and lets a thread impersonate it for a scope.
 */
#include "forum/service/ConsoleUser.h"

#include <wtsapi32.h>

namespace omk {

UniqueHandle ConsoleUserToken() {
  DWORD session = WTSGetActiveConsoleSessionId();
  if (session == 0xFFFFFFFF) return UniqueHandle();
  UniqueHandle impersonation;
  if (!WTSQueryUserToken(session, impersonation.Put())) return UniqueHandle();
  UniqueHandle primary;
  // WTSQueryUserToken gives an impersonation token; the duplicate is a primary one, as process
  // creation needs.
  if (!DuplicateTokenEx(impersonation.Get(), MAXIMUM_ALLOWED, nullptr, SecurityIdentification, TokenPrimary,
                        primary.Put())) {
    return UniqueHandle();
  }
  return primary;
}

ConsoleUserImpersonation::ConsoleUserImpersonation(HANDLE primary_token) {
  active_ = primary_token && ImpersonateLoggedOnUser(primary_token);
}

ConsoleUserImpersonation::~ConsoleUserImpersonation() {
  if (active_) RevertToSelf();
}

}  // namespace omk
