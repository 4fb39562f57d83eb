// The reply-check service's hand-over file as the main program reads it.
#include "forum/PendingReplies.h"

#include <gtest/gtest.h>

#include <string>

namespace omk {
namespace {

std::string Render(const std::vector<PendingReply>& replies) {
  std::string out;
  for (const PendingReply& r : replies) out += std::to_string(r.topicId) + ":" + std::to_string(r.posts) + ";";
  return out;
}

TEST(PendingRepliesTest, ReadsTheServiceLinesAndSkipsEverythingElse) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"12=3\r\n7=1\r\n", "12:3;7:1;"},
      {"12=3", "12:3;"},                        // last line without its end
      {"12=3\n\n 7 = 1 \n", "12:3;7:1;"},       // bare line feeds, blanks
      {"", ""},
      {"=3\r\n12=\r\nx=1\r\n12=-1\r\n1=2=3\r\n", ""},
      {"12=2147483647\r\n12=2147483648\r\n99999999999=1\r\n", "12:2147483647;"},
      {std::string("5=1\0garbage\r\n6=2", 16), "6:2;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Render(ParsePendingReplies(c.text)), c.expected) << c.text;
}

}  // namespace
}  // namespace omk
