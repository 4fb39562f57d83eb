/*
 * Parses the reply-check service's "id=count" lines into PendingReply values, skipping any line
 * that is not two plain decimal numbers.
 */
#include "forum/PendingReplies.h"

#include <limits>
#include <optional>

namespace omk {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<int32_t> ReadCount(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so "2147483648" is refused long before the 64-bit sum could
    // overflow.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::vector<PendingReply> ParsePendingReplies(std::string_view text) {
  std::vector<PendingReply> replies;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line need not end in a newline.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::optional<int32_t> id = ReadCount(line.substr(0, equals));
    std::optional<int32_t> posts = ReadCount(line.substr(equals + 1));
    // A line with a sign, a letter or an empty side is skipped rather than reported. For example,
    // " 5 = 7" gives topic 5 with 7 posts.
    if (id && posts) replies.push_back({*id, *posts});
  }
  return replies;
}

}  // namespace omk
