#pragma once
// The replies the reply-check service found and handed on in "TmpNewTips.txt"
// of the data folder: one line per question, its topic id, "=" and the topic's
// post count at the check. The main program takes them into My questions, so
// that the button lights up, the list shows the new counts and the counts
// written back to "Tip.ini" keep the service from announcing the same
// replies again.
#include <cstdint>
#include <string_view>
#include <vector>

namespace omk {

struct PendingReply {
  int32_t topicId = 0;
  int32_t posts = 0;
};

// The file's lines that read "id=count" with two non-negative decimal numbers
// within 32 bits (blanks around them allowed); any other line is skipped.
std::vector<PendingReply> ParsePendingReplies(std::string_view text);

}  // namespace omk
