// My questions and "Tip.ini" through the real profile functions under Wine.
#include <winsock2.h>

#include "forum/MyQuestions.h"

#include <windows.h>
#include <gtest/gtest.h>


#include "forum/TipDate.h"
#include "forum/uChekAssist.h"
#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/ProbedRequest.h"
#include "platform/win/WorkerThread.h"
#include "platform/win/FileSystem.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

const wchar_t kSite[] = L"http://ask.example/";

class MyQuestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"omk_myquestions_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
              std::to_wstring(++counter_) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    forum_.forumBase = L"http://forum.example";
  }
  void TearDown() override {
    DeleteFileW((folder_ + L"Tip.ini").c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  void WriteFile(const std::string& bytes) {
    ASSERT_TRUE(SaveFileBytes(folder_ + L"Tip.ini", bytes));
  }
  std::wstring Read(const wchar_t* section, const wchar_t* key) {
    wchar_t buf[512] = {};
    GetPrivateProfileStringW(section, key, L"<missing>", buf, 512, (folder_ + L"Tip.ini").c_str());
    return buf;
  }
  std::wstring FileText() {
    std::string bytes;
    LoadFileBytes(folder_ + L"Tip.ini", bytes);
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return L"<not UTF-16 LE with BOM>";
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  }
  static int counter_;
  std::wstring folder_;
  ForumConstants forum_;
};
int MyQuestionsTest::counter_ = 0;

TEST_F(MyQuestionsTest, DropsARecordWithoutAddressAndSavesTheRestInOrder) {
  WriteFile(
      "[TipList]\r\nTipCount=3\r\n"
      "[Tip0]\r\nID=10\r\nTitle=First\r\nDate=x\r\nReplayNum=4\r\nHaveAnswer=1\r\nTipUrl=http://forum.example/index.php?/topic/10-\r\n"
      "[Tip1]\r\nID=11\r\nTitle=No address\r\n"
      "[Tip2]\r\nID=12\r\nTitle=Third\r\nReplayNum=0\r\nHaveAnswer=0\r\nTipUrl=http://forum.example/index.php?/topic/12-\r\n");
  MyQuestions q(forum_, kSite);
  q.LoadQuestions(folder_);
  ASSERT_EQ(q.Items().size(), 2u);
  EXPECT_EQ(q.Items()[0]->ReplayNum, 4);
  EXPECT_TRUE(q.Items()[0]->HaveAnswer);
  EXPECT_EQ(q.Items()[0]->Date, 0);  // not a date
  EXPECT_EQ(q.Items()[1]->Title, L"Third");

  ASSERT_TRUE(q.SaveQuestions(folder_));
  EXPECT_EQ(Read(L"TipList", L"TipCount"), L"2");
  EXPECT_EQ(Read(L"Tip1", L"ID"), L"12");
  EXPECT_EQ(Read(L"Tip1", L"Title"), L"Third");
  EXPECT_EQ(Read(L"Tip1", L"TipUrl"), L"http://forum.example/index.php?/topic/12-");
  EXPECT_EQ(FileText().find(L"[Tip2]"), std::wstring::npos) << "the record beyond the count is removed";

  // Keys in their order, the count after the records.
  std::wstring text = FileText();
  size_t pos = text.find(L"[Tip0]");
  ASSERT_NE(pos, std::wstring::npos);
  for (const wchar_t* key : {L"ID=10", L"Title=First", L"Date=", L"ReplayNum=4", L"HaveAnswer=1", L"TipUrl="}) {
    size_t next = text.find(key, pos);
    ASSERT_NE(next, std::wstring::npos) << key;
    pos = next;
  }
  q.FreeQuestions();
  EXPECT_TRUE(q.Items().empty());
}

TEST_F(MyQuestionsTest, AQuestionInAnyLanguageSurvivesSaveAndLoad) {
  MyQuestions q(forum_, kSite);
  q.LoadQuestions(folder_);  // no file yet
  EXPECT_TRUE(q.Items().empty());
  const std::wstring title = L"\u65E0\u6CD5\u4E0A\u7F51 \u2014 Caf\u00E9 \u0416";
  q.AddQuestion(title, 4711);
  ASSERT_TRUE(q.SaveQuestions(folder_));
  EXPECT_NE(FileText(), L"<not UTF-16 LE with BOM>");

  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t today[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, today, 128);
  EXPECT_EQ(Read(L"Tip0", L"Date"), today);

  MyQuestions again(forum_, kSite);
  again.LoadQuestions(folder_);
  ASSERT_EQ(again.Items().size(), 1u);
  const TTipItem& t = *again.Items()[0];
  EXPECT_EQ(t.Title, title);
  EXPECT_EQ(t.ID, 4711);
  EXPECT_EQ(t.ReplayNum, 0);
  EXPECT_FALSE(t.HaveAnswer);
  EXPECT_EQ(t.TipUrl, L"http://forum.example/index.php?/topic/4711-");
  EXPECT_EQ(t.Date, *DayNumber(now.wYear, now.wMonth, now.wDay));
}

TEST_F(MyQuestionsTest, SavesWhileAnotherProcessHoldsTheFileOpen) {
  WriteFile("[TipList]\r\nTipCount=0\r\n");
  // As the reply-check service does while it reads: no sharing for deletion.
  HANDLE reader = CreateFileW((folder_ + L"Tip.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  MyQuestions q(forum_, kSite);
  q.AddQuestion(L"Kept", 3);
  EXPECT_TRUE(q.SaveQuestions(folder_));
  CloseHandle(reader);
  EXPECT_EQ(Read(L"TipList", L"TipCount"), L"1");
  EXPECT_EQ(Read(L"Tip0", L"Title"), L"Kept");
  EXPECT_EQ(GetFileAttributesW((folder_ + L"Tip.ini.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MyQuestionsTest, SavingWhereNoFileCanBeWrittenFails) {
  MyQuestions q(forum_, kSite);
  q.AddQuestion(L"Lost?", 1);
  EXPECT_FALSE(q.SaveQuestions(folder_ + L"missing\\folder\\"));
}

TEST_F(MyQuestionsTest, AssistanceEntrySumsUpTheMessagesOnce) {
  const std::wstring reply =
      LR"({"code":1,"meg":[
        {"topic_title":"One","topic_url":"http://ask.example/topic/1?from=message","topic_create_date":"2026-01-01 10:00:00","topic_id":1},
        {"topic_title":"Two","topic_url":"http://ask.example/topic/2?from=message","topic_create_date":"2026-01-02 10:00:00","topic_id":2},
        {"topic_title":"Three","topic_url":"http://ask.example/topic/3?from=message","topic_create_date":"2026-01-03 18:00:00","topic_id":3}]})";
  MyQuestions q(forum_, kSite);
  q.AddQuestion(L"Forum question", 9);
  EXPECT_FALSE(q.ApplyAssistMessages(L""));
  EXPECT_FALSE(q.ApplyAssistMessages(LR"({"code":0,"meg":[{"topic_title":"x"}]})"));
  EXPECT_FALSE(q.ApplyAssistMessages(LR"({"code":"1","meg":[]})"));
  EXPECT_FALSE(q.ApplyAssistMessages(L"not json"));
  ASSERT_EQ(q.Items().size(), 1u);

  EXPECT_TRUE(q.ApplyAssistMessages(reply));
  ASSERT_EQ(q.Items().size(), 2u);
  const TTipItem& e = *q.Items()[1];
  EXPECT_EQ(e.Title, L"Three");
  EXPECT_EQ(e.ID, 3);
  EXPECT_EQ(e.ReplayNum, 3);
  EXPECT_TRUE(e.NewReplies);
  EXPECT_EQ(e.Date, *DayNumber(2026, 1, 3) + 0.75);
  EXPECT_EQ(e.TipUrl, L"http://ask.example/topic/3?from=message");  // no token in what is stored
  EXPECT_EQ(q.AddressToOpen(e, L"tok"), L"http://ask.example/topic/3?from=message&token=tok");
  EXPECT_EQ(q.AddressToOpen(*q.Items()[0], L"tok"), L"http://forum.example/index.php?/topic/9-");

  // The next start: the saved entry is replaced, not repeated.
  ASSERT_TRUE(q.SaveQuestions(folder_));
  EXPECT_EQ(FileText().find(L"token"), std::wstring::npos);
  MyQuestions next(forum_, kSite);
  next.LoadQuestions(folder_);
  ASSERT_EQ(next.Items().size(), 2u);
  EXPECT_TRUE(next.ApplyAssistMessages(reply));
  ASSERT_EQ(next.Items().size(), 2u);
  EXPECT_EQ(next.Items()[0]->Title, L"Forum question");
  EXPECT_EQ(next.Items()[1]->ReplayNum, 3);
}

// A forum that lives under the community site's address: the entries' mark,
// not their address, tells the assistance entry, through message replies,
// the service's replies and exits.
TEST_F(MyQuestionsTest, AForumUnderTheCommunitySiteKeepsEveryQuestion) {
  forum_.forumBase = L"http://ask.example/forum";
  const std::wstring reply =
      LR"({"code":1,"meg":[{"topic_title":"Message","topic_url":"http://ask.example/topic/7","topic_create_date":"2026-01-01 10:00:00","topic_id":7}]})";
  MyQuestions q(forum_, kSite);
  q.AddQuestion(L"First", 11);
  q.AddQuestion(L"Second", 12);
  ASSERT_EQ(q.Items()[0]->TipUrl.rfind(kSite, 0), 0u);  // the case in question
  EXPECT_TRUE(q.ApplyAssistMessages(reply));
  ASSERT_TRUE(q.SaveQuestions(folder_));
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    MyQuestions next(forum_, kSite);
    next.LoadQuestions(folder_);
    EXPECT_TRUE(next.ApplyAssistMessages(reply));
    EXPECT_TRUE(next.ApplyPendingReplies({{11, start}}));
    ASSERT_TRUE(next.SaveQuestions(folder_));
    ASSERT_EQ(next.Items().size(), 3u);
    EXPECT_EQ(next.Items()[0]->Title, L"First");
    EXPECT_EQ(next.Items()[0]->ReplayNum, start);
    EXPECT_EQ(next.Items()[1]->Title, L"Second");
    EXPECT_EQ(next.Items()[2]->Title, L"Message");
    EXPECT_EQ(next.AddressToOpen(*next.Items()[0], L"tok"), next.Items()[0]->TipUrl);  // no token for the forum
    EXPECT_EQ(next.AddressToOpen(*next.Items()[2], L"tok"), L"http://ask.example/topic/7?token=tok");
  }
  EXPECT_EQ(Read(L"Tip0", L"Assist"), L"0");
  EXPECT_EQ(Read(L"Tip2", L"Assist"), L"1");
}

// A file of an older version marks no entry: its assistance entry is known by
// its address once, and is marked from the next save on.
TEST_F(MyQuestionsTest, TheUnmarkedEntryOfAnOlderFileIsKnownByItsAddress) {
  WriteFile(
      "[Tip0]\r\nID=9\r\nTitle=Forum\r\nTipUrl=http://forum.example/index.php?/topic/9-\r\n"
      "[Tip1]\r\nID=3\r\nTitle=Old entry\r\nTipUrl=http://ask.example/topic/3\r\n"
      "[TipList]\r\nTipCount=2\r\n");
  MyQuestions q(forum_, kSite);
  q.LoadQuestions(folder_);
  ASSERT_EQ(q.Items().size(), 2u);
  EXPECT_FALSE(q.Items()[0]->IsAssist);
  EXPECT_TRUE(q.Items()[1]->IsAssist);
  EXPECT_TRUE(q.ApplyAssistMessages(
      LR"({"code":1,"meg":[{"topic_title":"New entry","topic_url":"http://ask.example/topic/4","topic_create_date":"2026-01-01 10:00:00","topic_id":4}]})"));
  ASSERT_EQ(q.Items().size(), 2u);
  EXPECT_EQ(q.Items()[1]->Title, L"New entry");
  ASSERT_TRUE(q.SaveQuestions(folder_));
  EXPECT_EQ(Read(L"Tip0", L"Assist"), L"0");
  EXPECT_EQ(Read(L"Tip1", L"Assist"), L"1");
}

// The user's short date format set as Windows keeps it for the user; put
// back at the end.
class UserShortDate {
 public:
  UserShortDate() { GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, saved_, 128); }
  ~UserShortDate() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, saved_); }
  bool Set(const wchar_t* pattern) { return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern); }

 private:
  wchar_t saved_[128] = {};
};

TEST_F(MyQuestionsTest, DatesTakeTheShapeOfTheUsersFormatAndReadBackTheSameDay) {
  const struct {
    const wchar_t* pattern;
    const wchar_t* written;  // 4 March 2026
  } cases[] = {{L"yyyy. MM. dd.", L"2026. 03. 04."}, {L"dd/MM/yy", L"04/03/2026"}, {L"d/M/yyyy", L"4/3/2026"}};
  UserShortDate user;
  const double march4 = *DayNumber(2026, 3, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.pattern)));
    ASSERT_TRUE(user.Set(c.pattern));
    ASSERT_EQ(UserShortDatePattern(), c.pattern);
    EXPECT_EQ(FormatUserShortDate(march4 + 0.4), c.written);
    EXPECT_EQ(ParseUserShortDate(c.written), march4);
    MyQuestions q(forum_, kSite);
    q.AddQuestion(L"Dated", 5);
    q.Items()[0]->Date = march4;
    ASSERT_TRUE(q.SaveQuestions(folder_));
    EXPECT_EQ(Read(L"Tip0", L"Date"), c.written);
    MyQuestions back(forum_, kSite);
    back.LoadQuestions(folder_);
    ASSERT_EQ(back.Items().size(), 1u);
    EXPECT_EQ(back.Items()[0]->Date, march4);
  }
}

TEST_F(MyQuestionsTest, BrokenMessagesAddNothingButMayLightTheButton) {
  MyQuestions q(forum_, kSite);
  // The second message's date is damaged: the first had been taken up.
  EXPECT_TRUE(q.ApplyAssistMessages(
      LR"({"code":2,"meg":[{"topic_title":"A","topic_url":"http://ask.example/topic/1","topic_create_date":"2026-01-01 10:00:00","topic_id":1},
                           {"topic_title":"B","topic_url":"http://ask.example/topic/2","topic_create_date":"yesterday","topic_id":2}]})"));
  EXPECT_TRUE(q.Items().empty());
  MyQuestions first(forum_, kSite);
  // Not a message: the reading stops after the button was lit, as on any reading error.
  EXPECT_TRUE(first.ApplyAssistMessages(LR"({"code":1,"meg":[42]})"));
  EXPECT_TRUE(first.Items().empty());

  TTipItem odd;
  odd.TipUrl = L"javascript:alert(1)";
  EXPECT_EQ(q.AddressToOpen(odd, L"tok"), L"");
  odd.TipUrl = L"HTTP://ASK.example/topic/5";
  EXPECT_EQ(q.AddressToOpen(odd, L"tok"), L"HTTP://ASK.example/topic/5");  // not the assistance entry
  odd.IsAssist = true;
  EXPECT_EQ(q.AddressToOpen(odd, L"tok"), L"HTTP://ASK.example/topic/5?token=tok");
  odd.TipUrl = L"https://elsewhere.example/x";
  EXPECT_EQ(q.AddressToOpen(odd, L"tok"), L"https://elsewhere.example/x");
}

// The main program's message query against every way the assistance
// interface can fail it, its reply taken as the main window takes it: the
// window answers throughout, the list keeps its questions and its earlier
// assistance entry, the button stays dark, and Tip.ini reads back the same.
TEST_F(MyQuestionsTest, EveryWayTheMessageQueryFailsLeavesTheListAsItWas) {
  const std::string messages =
      R"({"code":1,"meg":[{"topic_title":"New","topic_url":"http://ask.example/topic/4","topic_create_date":)"
      R"("2026-02-01 10:00:00","topic_id":4},{"topic_title":"Newer","topic_url":"http://ask.example/topic/5",)"
      R"("topic_create_date":"2026-02-02 10:00:00","topic_id":5}]})";
  const test::ReplyBodies bodies = {messages, "<html>busy</html>", R"({"code":[1],"meg":{"topic_id":"4"}})"};
  {
    MyQuestions before(forum_, kSite);
    before.AddQuestion(L"Forum question", 9);
    ASSERT_TRUE(before.ApplyAssistMessages(
        LR"({"code":1,"meg":[{"topic_title":"Old","topic_url":"http://ask.example/topic/1","topic_create_date":"2026-01-01 10:00:00","topic_id":1}]})"));
    ASSERT_TRUE(before.SaveQuestions(folder_));
  }
  const std::wstring saved = FileText();
  ASSERT_TRUE(UiThread::Attach());
  // The main window, as far as its messages go.
  HWND window = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  for (const test::HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    test::HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    MyQuestions q(forum_, kSite);
    q.LoadQuestions(folder_);
    bool arrived = false;
    test::RunProbed(
        server, window,
        [&] {
          auto* query = new TGetAssist(server.Url("/assist/"), L"tok");
          query->OnTerminate = [&, query] {
            if (!query->Reply().empty()) q.ApplyAssistMessages(query->Reply());
            arrived = true;
          };
          ASSERT_TRUE(query->Start());
        },
        [&] { return arrived; });
    EXPECT_FALSE(q.AnswersWaiting());
    ASSERT_EQ(q.Items().size(), 2u);
    EXPECT_EQ(q.Items()[1]->Title, L"Old");
    ASSERT_TRUE(q.SaveQuestions(folder_));
    EXPECT_EQ(FileText(), saved);
  }
  DestroyWindow(window);
  UiThread::Detach();
}

TEST_F(MyQuestionsTest, TakesTheRepliesTheServiceFoundOnceAndKeepsThemInTheFile) {
  MyQuestions fresh(forum_, kSite);
  fresh.AddQuestion(L"Printer", 10);
  fresh.AddQuestion(L"Sound", 11);
  fresh.Items()[1]->ReplayNum = 2;
  ASSERT_TRUE(fresh.SaveQuestions(folder_));

  // No file yet: nothing changes and nothing lights.
  MyQuestions loaded(forum_, kSite);
  loaded.LoadQuestions(folder_);
  EXPECT_FALSE(loaded.TakePendingReplies(folder_));
  EXPECT_FALSE(loaded.AnswersWaiting());

  // Topic 11 at 2 posts is no news; 10 went to 1; 99 is not in the list.
  const std::wstring pending = folder_ + L"TmpNewTips.txt";
  ASSERT_TRUE(SaveFileBytes(pending, "10=1\r\n11=2\r\n99=5\r\n"));
  EXPECT_TRUE(loaded.TakePendingReplies(folder_));
  EXPECT_TRUE(loaded.AnswersWaiting());
  EXPECT_EQ(loaded.Items()[0]->ReplayNum, 1);
  EXPECT_TRUE(loaded.Items()[0]->NewReplies);
  EXPECT_EQ(loaded.Items()[1]->ReplayNum, 2);
  EXPECT_FALSE(loaded.Items()[1]->NewReplies);
  // Taken twice: no change, and the file is left for the notifier.
  EXPECT_FALSE(loaded.TakePendingReplies(folder_));
  EXPECT_TRUE(IsRegularFile(pending));

  // The new count reaches "Tip.ini", so the service does not announce it again.
  ASSERT_TRUE(loaded.SaveQuestions(folder_));
  EXPECT_EQ(Read(L"Tip0", L"ReplayNum"), L"1");

  // The assistance entry's count is the messages', never a topic's, even
  // when its topic id is a forum question's.
  ASSERT_TRUE(loaded.ApplyAssistMessages(
      LR"({"code":1,"meg":[{"topic_title":"A","topic_url":"http://ask.example/topic/10","topic_create_date":"2026-01-01 10:00:00","topic_id":10}]})"));
  ASSERT_EQ(loaded.Items().size(), 3u);
  EXPECT_TRUE(loaded.ApplyPendingReplies({{10, 4}}));
  EXPECT_EQ(loaded.Items()[0]->ReplayNum, 4);
  EXPECT_EQ(loaded.Items()[2]->ReplayNum, 1);

  // Not the service's file: a folder of that name, or one far too big.
  DeleteFileW(pending.c_str());
  ASSERT_TRUE(SaveFileBytes(pending, "10=9\r\n" + std::string(2 << 20, ' ')));
  EXPECT_FALSE(loaded.TakePendingReplies(folder_));
  EXPECT_EQ(loaded.Items()[0]->ReplayNum, 4);
  DeleteFileW(pending.c_str());
  ASSERT_TRUE(CreateDirectoryW(pending.c_str(), nullptr));
  EXPECT_FALSE(loaded.TakePendingReplies(folder_));
  RemoveDirectoryW(pending.c_str());
}

}  // namespace
}  // namespace omk
