#pragma once
// What the reply-check service makes of the forum's topic-info reply: the
// questions whose topics have more posts than "Tip.ini" records.
#include <string>
#include <string_view>
#include <vector>

#include "forum/UTipItem.h"

namespace omk {

struct NewReplies {
  // One line per question with new replies, in record order: the topic id,
  // "=" and the new post count.
  std::vector<std::wstring> lines;
  // Position of the last such question among the records; -1 when none.
  int last_position = -1;

  bool Found() const { return last_position >= 0; }
};

// Compares the reply's "topics" with the records position by position: a
// topic counts only when its "id" equals the record's at the same position
// and its "posts" is not -1 and exceeds the record's reply count. Anything
// but a complete topic-info reply finds nothing.
NewReplies FindNewReplies(const TipList& records, std::string_view reply_utf8);

// "TmpNewTips.txt": every line ended by CR LF.
std::wstring NewRepliesFileText(const NewReplies& found);

}  // namespace omk
