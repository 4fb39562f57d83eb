/*
 * Sends the sign-in post on the worker thread with the values moved in at construction. Execute
 * only stores the reply.
 */
#include "assist/TPostLoginThread.h"

#include "assist/AssistRequests.h"

namespace omk::assist {

TPostLoginThread::TPostLoginThread(std::wstring interfaceHost, std::wstring userOrEmail, std::wstring password)
    : interfaceHost_(std::move(interfaceHost)), userOrEmail_(std::move(userOrEmail)), password_(std::move(password)) {}

void TPostLoginThread::Execute() { reply_ = PostSignIn(interfaceHost_, userOrEmail_, password_); }

}  // namespace omk::assist
