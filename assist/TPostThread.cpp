/*
 * Sends the sign-up post on the worker thread from the values moved in at construction. The reply
 * is stored for the user-interface thread to read after the end event.
 */
#include "assist/TPostThread.h"

#include "assist/AssistRequests.h"

namespace omk::assist {

TPostThread::TPostThread(std::wstring interfaceHost, std::wstring userName, std::wstring email, std::wstring password)
    : interfaceHost_(std::move(interfaceHost)),
      userName_(std::move(userName)),
      email_(std::move(email)),
      password_(std::move(password)) {}

void TPostThread::Execute() { reply_ = PostSignUp(interfaceHost_, userName_, email_, password_); }

}  // namespace omk::assist
