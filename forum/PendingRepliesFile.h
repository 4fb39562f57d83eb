#pragma once
// "TmpNewTips.txt" of the data folder, where the reply-check service leaves
// the replies it found (see PendingReplies.h for its lines).
#include <string>
#include <vector>

#include "forum/PendingReplies.h"

namespace omk {

// Reads the file of dataFolder (ending in "\"). False, leaving replies
// unchanged, when it is missing, unreadable, or far larger than the service
// ever writes (a line per question).
bool LoadPendingReplies(const std::wstring& dataFolder, std::vector<PendingReply>* replies);

}  // namespace omk
