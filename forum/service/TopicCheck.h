#pragma once
// The service's topic-info request: the forum address and key come from the
// build or from "Servers.ini" in the program folder, read at every check. The
// reply is handed to the service's main thread through loop.
#include <string>

#include "forum/service/UCheckServer.h"
#include "platform/win/WaitLoop.h"

namespace omk {

TOrvelMendkitTip::CheckStarter TopicCheckStarter(const std::wstring& program_folder, WaitLoop& loop);

}  // namespace omk
