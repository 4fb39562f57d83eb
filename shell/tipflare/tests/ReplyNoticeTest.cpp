// What the notice tells, from the service's findings and "Tip.ini": the
// command line, which question, how many more, and every input that makes
// no notice.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win/ProfileIni.h"
#include "shell/tipflare/NoticeArguments.h"
#include "shell/tipflare/ReplyNotice.h"

namespace omk {
namespace {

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
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)")
                                     : std::string(c.arguments[0].begin(), c.arguments[0].end()));
    EXPECT_EQ(NoticePosition(c.arguments), c.position);
  }
}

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
    ASSERT_EQ(notice.has_value(), c.shown);
    if (!notice) continue;
    EXPECT_EQ(notice->position, c.position);
    EXPECT_EQ(notice->question.ID, records[static_cast<size_t>(c.position)]->ID);
    EXPECT_EQ(notice->question.Title, records[static_cast<size_t>(c.position)]->Title);
    EXPECT_EQ(notice->posts, c.posts);
    EXPECT_EQ(notice->more, c.more);
  }
}

class ReplyNoticeFiles : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"omk notice data\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    Remove();
  }
  void TearDown() override { Remove(); }
  void Remove() {
    DeleteFileW((folder_ + L"Tip.ini").c_str());
    DeleteFileW((folder_ + L"TmpNewTips.txt").c_str());
  }
  void WriteFindings(const std::string& bytes) {
    HANDLE file = CreateFileW((folder_ + L"TmpNewTips.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  // Topic 7 in the user's script without a reply, topic 8 with one; the
  // main program keeps the file in UTF-16.
  void WriteQuestions() {
    ProfileIni tips(folder_ + L"Tip.ini");
    ASSERT_TRUE(tips.EnsureUnicodeFile());
    tips.WriteString(L"Tip0", L"ID", L"7");
    tips.WriteString(L"Tip0", L"Title", L"\x041F\x0440\x0438\x043D\x0442\x0435\x0440 \x043D\x0435 \x043F\x0435\x0447\x0430\x0442\x0430\x0435\x0442");
    tips.WriteString(L"Tip0", L"ReplayNum", L"0");
    tips.WriteString(L"Tip0", L"TipUrl", L"http://forum.example/index.php?/topic/7-");
    tips.WriteString(L"Tip1", L"ID", L"8");
    tips.WriteString(L"Tip1", L"Title", L"Sound is gone");
    tips.WriteString(L"Tip1", L"ReplayNum", L"1");
    tips.WriteString(L"TipList", L"TipCount", L"2");
  }
  std::wstring folder_;
};

TEST_F(ReplyNoticeFiles, ReadsTheQuestionWithItsTitleAndAddress) {
  WriteQuestions();
  WriteFindings("7=2\r\n8=3\r\n");
  std::optional<ReplyNotice> notice = LoadReplyNotice(folder_, 0);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->question.Title, L"\x041F\x0440\x0438\x043D\x0442\x0435\x0440 \x043D\x0435 \x043F\x0435\x0447\x0430\x0442\x0430\x0435\x0442");
  EXPECT_EQ(notice->question.TipUrl, L"http://forum.example/index.php?/topic/7-");
  EXPECT_EQ(notice->posts, 2);
  EXPECT_EQ(notice->more, 1);
  // A record without an address is still the service's position 1.
  notice = LoadReplyNotice(folder_, 1);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->question.Title, L"Sound is gone");
  EXPECT_EQ(notice->question.TipUrl, L"");
}

TEST_F(ReplyNoticeFiles, MissingOrBrokenFilesMakeNoNotice) {
  WriteQuestions();
  EXPECT_FALSE(LoadReplyNotice(folder_, 0)) << "no findings";
  WriteFindings("garbage\r\n=\r\n7=x\r\n");
  EXPECT_FALSE(LoadReplyNotice(folder_, 0)) << "no finding parses";
  WriteFindings("7=2\r\n");
  EXPECT_TRUE(LoadReplyNotice(folder_, 0));
  EXPECT_FALSE(LoadReplyNotice(L"", 0)) << "no data folder";
  DeleteFileW((folder_ + L"Tip.ini").c_str());
  EXPECT_FALSE(LoadReplyNotice(folder_, 0)) << "no questions";
  // Findings far larger than the service ever writes are not its findings.
  WriteQuestions();
  WriteFindings("7=2\r\n" + std::string(2 << 20, '\n'));
  EXPECT_FALSE(LoadReplyNotice(folder_, 0));
}

}  // namespace
}  // namespace omk
