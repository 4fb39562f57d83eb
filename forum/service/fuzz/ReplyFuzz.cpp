// Feeds arbitrary topic-info replies to the reply-check service's reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forum/service/NewReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once per process and shared by every input; the third record carries id 0.
  static const omk::TipList records = [] {
    omk::TipList list;
    for (int id : {101, 102, 0}) {
      auto item = std::make_unique<omk::TTipItem>();
      item->ID = id;
      item->ReplayNum = 1;
      list.push_back(std::move(item));
    }
    return list;
  }();
  omk::NewReplies found = omk::FindNewReplies(records, std::string_view(reinterpret_cast<const char*>(data), size));
  // Beyond not crashing, the one property checked: a result that claims new replies must list at
  // least one line.
  if (found.Found() && found.lines.empty()) __builtin_trap();
  return 0;
}
