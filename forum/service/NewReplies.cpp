/*
 * Matches the topic-info reply against the records by position and formats the matches as the
 * service's lines.
 */
#include "forum/service/NewReplies.h"

#include <algorithm>

#include "platform/Json.h"

namespace omk {

NewReplies FindNewReplies(const TipList& records, std::string_view reply_utf8) {
  NewReplies found;
  JsonDocument doc = JsonDocument::Parse(reply_utf8);
  JsonValue root = doc.Root();
  if (!root.IsObject() || root.ReadText("msg") != L"get_topic_info_complete") return found;
  JsonValue topics = root["topics"];
  if (!topics.IsArray()) return found;
  // Extra topics or records go unchecked: 5 topics and 3 records compare 3 pairs.
  size_t count = std::min(topics.Count(), records.size());
  for (size_t i = 0; i < count; ++i) {
    JsonValue topic = topics.At(i);
    const TTipItem& record = *records[i];
    // A topic without a readable id or post count never matches.
    if (topic["id"].AsInt64(-1) != record.ID) continue;
    int64_t posts = topic["posts"].AsInt64(-1);
    if (posts == -1) continue;
    if (posts > record.ReplayNum) {
      found.lines.push_back(std::to_wstring(record.ID) + L"=" + std::to_wstring(posts));
      // Overwritten at each match, so it ends as the highest matching position.
      found.last_position = static_cast<int>(i);
    }
  }
  return found;
}

std::wstring NewRepliesFileText(const NewReplies& found) {
  std::wstring text;
  // An empty result gives an empty text.
  for (const auto& line : found.lines) text += line + L"\r\n";
  return text;
}

}  // namespace omk
