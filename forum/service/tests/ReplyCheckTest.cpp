// The reply-check service's reading of "Tip.ini" and of the forum's reply.
#include <gtest/gtest.h>

#include "forum/service/NewReplies.h"
#include "forum/service/ServiceSwitches.h"
#include "forum/service/ServiceTipList.h"
#include "platform/IniText.h"

namespace omk {
namespace {

// Records in the order given, so each pair's index is its position, as in a read "Tip.ini".
TipList Records(std::initializer_list<std::pair<int, int>> id_and_replies) {
  TipList list;
  for (auto [id, replies] : id_and_replies) {
    auto item = std::make_unique<TTipItem>();
    item->ID = id;
    item->ReplayNum = replies;
    list.push_back(std::move(item));
  }
  return list;
}

// Wraps topic objects in the success envelope the reader expects.
std::string Reply(const std::string& topics) {
  return R"({"msg":"get_topic_info_complete","topics":[)" + topics + "]}";
}

TEST(NewReplies, ComparesTopicsWithRecordsByPosition) {
  TipList records = Records({{101, 2}, {102, 0}});
  // Each case gives the lines and the last position expected; last -1 means nothing found.
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::wstring> lines;
    int last;
  } cases[] = {
      {"second has news", Reply(R"({"id":101,"posts":2},{"id":102,"posts":1})"), {L"102=1"}, 1},
      {"opposite order matches nothing", Reply(R"({"id":102,"posts":1},{"id":101,"posts":2})"), {}, -1},
      {"fewer topics than records", Reply(R"({"id":101,"posts":5})"), {L"101=5"}, 0},
      {"posts -1 skipped", Reply(R"({"id":101,"posts":-1},{"id":102,"posts":3})"), {L"102=3"}, 1},
      {"both have news", Reply(R"({"id":101,"posts":3},{"id":"102","posts":"4"})"), {L"101=3", L"102=4"}, 1},
      {"missing members", Reply(R"({"posts":9},{"id":102})"), {}, -1},
      {"error message", R"({"msg":"get_topic_info_error","topics":[{"id":101,"posts":9}]})", {}, -1},
      {"not an object", R"([1,2,3])", {}, -1},
      {"garbage", "<html>500</html>", {}, -1},
      {"empty", "", {}, -1},
      {"topics not an array", R"({"msg":"get_topic_info_complete","topics":"x"})", {}, -1},
  };
  // SCOPED_TRACE puts the case's name on any failure inside this iteration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewReplies found = FindNewReplies(records, c.reply);
    EXPECT_EQ(found.lines, c.lines);
    EXPECT_EQ(found.last_position, c.last);
    // Found() must agree with the position: true exactly when last is 0 or more.
    EXPECT_EQ(found.Found(), c.last >= 0);
  }
}

// The last line also gets CR LF, not only the separators.
TEST(NewReplies, FileTextEndsEveryLineWithCrLf) {
  NewReplies found;
  found.lines = {L"102=1", L"7=3"};
  EXPECT_EQ(NewRepliesFileText(found), L"102=1\r\n7=3\r\n");
}

// TipCount 3 stops the reading at Tip2 although Tip3 exists, and Tip1 without TipUrl is kept.
TEST(ServiceTipList, KeepsRecordsWithoutAddressAndStopsAtTheCount) {
  IniText ini(
      L"[TipList]\nTipCount=3\n"
      L"[Tip0]\nID=11\nReplayNum=2\nTipUrl=http://f/11\n"
      L"[Tip1]\nID=12\nReplayNum=0\n"
      L"[Tip2]\nID=13\nReplayNum=5\nHaveAnswer=1\n"
      L"[Tip3]\nID=14\n");
  TipList list = ReadServiceTipList(ini);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]->ID, 12);
  EXPECT_EQ(list[2]->ReplayNum, 5);
  EXPECT_TRUE(list[2]->HaveAnswer);
  // The ids, joined by "," in record order, form the request's topic list.
  EXPECT_EQ(TopicIdList(list), L"11,12,13");
}

TEST(ServiceTipList, EmptyOrDamagedFilesGiveNoRecords) {
  EXPECT_TRUE(ReadServiceTipList(IniText(L"")).empty());
  // A count that is not a number yields no records, even with Tip0 present.
  EXPECT_TRUE(ReadServiceTipList(IniText(L"[TipList]\nTipCount=abc\n[Tip0]\nID=1\n")).empty());
  // A huge count does not make up records past the last section present.
  TipList list = ReadServiceTipList(IniText(L"[TipList]\nTipCount=2000000000\n[Tip1]\nID=5\n"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->ID, 0);
  EXPECT_EQ(list[1]->ID, 5);
  // Nor does a lone section far out make up the records before it.
  list = ReadServiceTipList(IniText(L"[TipList]\nTipCount=2100000000\n[Tip0]\nID=7\n[Tip2000000000]\nID=5\n"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->ID, 7);
}

TEST(ServiceSwitches, SlashOrDashInAnyCase) {
  ServiceSwitches s = ParseServiceSwitches({L"/INSTALL", L"-silent"});
  EXPECT_TRUE(s.install);
  EXPECT_TRUE(s.silent);
  EXPECT_FALSE(s.uninstall);
  EXPECT_TRUE(ParseServiceSwitches({L"-UnInstall"}).uninstall);
  // "install" lacks the sign, "/installx" has extra letters, and "/" is too short.
  EXPECT_FALSE(ParseServiceSwitches({L"install", L"/installx", L"/"}).install);
}

}  // namespace
}  // namespace omk
