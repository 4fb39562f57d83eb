#pragma once
// One entry of My questions: a question posted to the help forum, or the
// entry that sums up the messages waiting on the assistance site. The same
// record serves the main program and the reply-check service.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace omk {

struct TipRect {
  int left = -1, top = -1, right = -1, bottom = -1;
};

struct TTipItem {
  int32_t ID = 0;          // forum topic id, or the assistance topic id
  std::wstring Title;
  int32_t ReplayNum = 0;   // replies shown; for the assistance entry the number of messages
  double Date = 0;         // days since 30 December 1899, with fraction
  bool HaveAnswer = false; // a best answer exists
  std::wstring TipUrl;     // address opened by a click (never with a sign-in token)
  TipRect TitleRect;       // where the title was last drawn, for hit-testing
  bool NewReplies = false; // draw the reply count in the "new" colour
  bool IsAssist = false;   // the assistance entry rather than a forum question
};

// The list in order: file order after loading, new questions at the end.
using TipList = std::vector<std::unique_ptr<TTipItem>>;

}  // namespace omk
