// What the notice tells, from the service's findings and "Tip.ini": the
// command line, which question, how many more, and every input that makes
// no notice.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "shell/tipflare/NoticeArguments.h"
#include "shell/tests/TempFolder.h"
#include "shell/tipflare/ReplyNotice.h"

namespace omk {
namespace {

// Leading zeros are accepted ("-007" gives 7) and nine digits is the most allowed. No argument,
// two arguments, a missing or doubled dash, a slash, a trailing letter or a non-ASCII digit gives
// nothing.
TEST(NoticeArguments, OnlyADashAndADecimalPosition) {
  const struct {
    std::vector<std::wstring> arguments;
    std::optional<long long> position;
  } cases[] = {
      {{L"-1"}, 1},           {{L"-0"}, 0},          {{L"-007"}, 7},         {{L"-999999999"}, 999999999},
      {{}, std::nullopt},     {{L"-"}, std::nullopt}, {{L"1"}, std::nullopt}, {{L"--1"}, std::nullopt},
      {{L"-1x"}, std::nullopt}, {{L"-1", L"-2"}, std::nullopt}, {{L"-1000000000"}, std::nullopt},
      {{L"/1"}, std::nullopt}, {{L"-\x0661"}, std::nullopt},  // an Arabic-Indic digit is no decimal digit here
  };
  for (const auto& c : cases) {
    // Each wide code unit is narrowed to a char, which keeps only ASCII arguments readable in the
    // trace.
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)")
                                     : std::string(c.arguments[0].begin(), c.arguments[0].end()));
    EXPECT_EQ(NoticePosition(c.arguments), c.position);
  }
}

// Records keep the list's order, so an index here is a position, and each title is "Question
// <id>".
TipList Records(std::initializer_list<std::pair<int32_t, int32_t>> idsAndReplies) {
  TipList list;
  for (auto [id, replies] : idsAndReplies) {
    auto item = std::make_unique<TTipItem>();
    item->ID = id;
    item->ReplayNum = replies;
    item->Title = L"Question " + std::to_wstring(id);
    list.push_back(std::move(item));
  }
  return list;
}

TEST(ReplyNotice, TheQuestionAtThePositionAndTheOthersWithNewReplies) {
  // Position 0 is 101 with 2 replies, 1 is 102 with 0, 2 is 103 with 5 and 3 is 104 with 1. In
  // "two more", 104=4 passes 1 and gives posts 4; 101=3 passes 2 and 102=1 passes 0, so more is 2.
  const TipList records = Records({{101, 2}, {102, 0}, {103, 5}, {104, 1}});
  const struct {
    const char* what;
    std::vector<PendingReply> replies;
    long long position;
    bool shown;
    int32_t posts;
    int more;
  } cases[] = {
      {"one question", {{102, 1}}, 1, true, 1, 0},
      {"two more", {{101, 3}, {102, 1}, {104, 4}}, 3, true, 4, 2},
      {"a count not past the file's is no news", {{101, 2}, {102, 1}}, 1, true, 1, 0},
      {"the highest count of a topic listed twice", {{102, 1}, {102, 6}}, 1, true, 6, 0},
      {"the position's question has no news", {{102, 1}}, 0, false, 0, 0},
      {"its count is not past the file's", {{103, 5}}, 2, false, 0, 0},
      {"position past the records", {{102, 1}}, 4, false, 0, 0},
      {"negative position", {{102, 1}}, -1, false, 0, 0},
      {"ids the file does not have", {{999, 3}}, 1, false, 0, 0},
      {"no findings", {}, 1, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<ReplyNotice> notice = ChooseReplyNotice(records, c.replies, c.position);
    // ASSERT ends the test on a mismatch, and continue skips the indexing below when no notice is
    // expected.
    ASSERT_EQ(notice.has_value(), c.shown);
    if (!notice) continue;
    EXPECT_EQ(notice->position, c.position);
    EXPECT_EQ(notice->question.ID, records[static_cast<size_t>(c.position)]->ID);
    EXPECT_EQ(notice->question.Title, records[static_cast<size_t>(c.position)]->Title);
    EXPECT_EQ(notice->posts, c.posts);
    EXPECT_EQ(notice->more, c.more);
  }
}

// A non-ASCII title, which checks that the UTF-16 file reads back unchanged.
const std::wstring kRussianTitle = L"\x041F\x0440\x0438\x043D\x0442\x0435\x0440 \x043D\x0435 \x043F\x0435\x0447\x0430\x0442\x0430\x0435\x0442";

// Path() is joined directly with file names, so it carries the trailing separator LoadReplyNotice
// expects.
class ReplyNoticeFiles : public testing::Test {
 protected:
  // Topic 7 in the user's script without a reply, topic 8 with one and no
  // address; in UTF-16, as the main program keeps the file.
  void WriteQuestions() {
    // TipCount=2 bounds the records, and section Tip1 has no TipUrl line.
    data_.WriteUtf16(L"Tip.ini", L"[Tip0]\r\nID=7\r\nTitle=" + kRussianTitle +
                                     L"\r\nReplayNum=0\r\nTipUrl=http://forum.example/index.php?/topic/7-\r\n"
                                     L"[Tip1]\r\nID=8\r\nTitle=Sound is gone\r\nReplayNum=1\r\n"
                                     L"[TipList]\r\nTipCount=2\r\n");
  }
  // Findings are raw bytes in "id=count" lines.
  void WriteFindings(const std::string& bytes) { data_.Write(L"TmpNewTips.txt", bytes); }
  test::TempFolder data_{L"omk notice data"};
};

TEST_F(ReplyNoticeFiles, ReadsTheQuestionWithItsTitleAndAddress) {
  WriteQuestions();
  // 7=2 passes ReplayNum 0, so the notice shows posts 2; 8=3 passes 1 and counts as one more.
  WriteFindings("7=2\r\n8=3\r\n");
  std::optional<ReplyNotice> notice = LoadReplyNotice(data_.Path(), 0);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->question.Title, kRussianTitle);
  EXPECT_EQ(notice->question.TipUrl, L"http://forum.example/index.php?/topic/7-");
  EXPECT_EQ(notice->posts, 2);
  EXPECT_EQ(notice->more, 1);
  // A record without an address is still the service's position 1.
  notice = LoadReplyNotice(data_.Path(), 1);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->question.Title, L"Sound is gone");
  // A missing TipUrl key reads as the empty default.
  EXPECT_EQ(notice->question.TipUrl, L"");
}

TEST_F(ReplyNoticeFiles, MissingOrBrokenFilesMakeNoNotice) {
  WriteQuestions();
  EXPECT_FALSE(LoadReplyNotice(data_.Path(), 0)) << "no findings";
  // No line here yields a finding, so there is nothing to show.
  WriteFindings("garbage\r\n=\r\n7=x\r\n");
  EXPECT_FALSE(LoadReplyNotice(data_.Path(), 0)) << "no finding parses";
  // A single valid line is enough.
  WriteFindings("7=2\r\n");
  EXPECT_TRUE(LoadReplyNotice(data_.Path(), 0));
  // An empty folder is refused before any file is read.
  EXPECT_FALSE(LoadReplyNotice(L"", 0)) << "no data folder";
  DeleteFileW((data_.Path() + L"Tip.ini").c_str());
  // With the findings still in place, a missing "Tip.ini" alone makes no notice.
  EXPECT_FALSE(LoadReplyNotice(data_.Path(), 0)) << "no questions";
  // Findings far larger than the service ever writes are not its findings.
  WriteQuestions();
  // 2 << 20 adds two mebibytes of newlines after a valid line, and the whole file is refused.
  WriteFindings("7=2\r\n" + std::string(2 << 20, '\n'));
  EXPECT_FALSE(LoadReplyNotice(data_.Path(), 0));
}

}  // namespace
}  // namespace omk
