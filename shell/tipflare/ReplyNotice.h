#pragma once
// What the notice about new replies tells: the question at a position of
// "Tip.ini" and how many more questions have new replies, from the files the
// reply-check service leaves in the data folder ("TmpNewTips.txt": topic ids
// with their post counts at the check). Only questions whose count grew past
// the one "Tip.ini" keeps have new replies. Reading never writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forum/PendingReplies.h"
#include "forum/UTipItem.h"

namespace omk {

struct ReplyNotice {
  long long position = -1;  // the question's section number in "Tip.ini"
  TTipItem question;         // its ID, Title, ReplayNum and TipUrl
  int32_t posts = 0;         // its post count at the check
  int more = 0;              // the other questions with new replies
};

// The notice for the record at position of records (in "Tip.ini" order, every
// section up to the count), given the service's findings; nothing when the
// position is out of range or that question has no new replies.
std::optional<ReplyNotice> ChooseReplyNotice(const TipList& records, const std::vector<PendingReply>& replies,
                                             long long position);

// The same from the files of dataFolder (ending in "\"); nothing when either
// file is missing or unreadable.
std::optional<ReplyNotice> LoadReplyNotice(const std::wstring& dataFolder, long long position);

}  // namespace omk
