#pragma once
// The service's topic-info request: the forum address and key come from the
// build or from "Servers.ini" in the program folder, read at every check.
#include <string>

#include "forum/service/UCheckServer.h"

namespace omk {

TOrvelMendkitTip::CheckStarter TopicCheckStarter(const std::wstring& program_folder);

}  // namespace omk
