/*
 * Runs the message query on the worker thread, building the address from site and token and
 * keeping the reply.
 */
#include "assist/TPostCheckThread.h"

#include "assist/AssistAddresses.h"
#include "assist/AssistRequests.h"

namespace omk::assist {

TPostCheckThread::TPostCheckThread(std::wstring site, std::wstring token)
    : site_(std::move(site)), token_(std::move(token)) {}

void TPostCheckThread::Execute() { reply_ = GetClientMessages(ClientMessageAddress(site_, token_)); }

}  // namespace omk::assist
