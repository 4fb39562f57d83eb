// My questions in the main window: Tip.ini read at the start and written at
// the end, the assistance message query sent with the sign-in token to a
// scripted local server, and the "My question" button that lights up.
#include <winsock2.h>
#include <windows.h>
#include <tlhelp32.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/tests/TestForm.h"
#include "forum/uTips.h"
#include "platform/win/Handles.h"
#include "platform/win/Secrets.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

using test::LocalHttpServer;
using test::TestInstall;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string Utf16Bytes(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

// The ids of this process's threads.
std::set<DWORD> OwnThreads() {
  std::set<DWORD> ids;
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.insert(entry.th32ThreadID);
  }
  return ids;
}

std::string Message(const std::string& title, const std::string& url, int id) {
  return "{\"topic_title\":\"" + title + "\",\"topic_url\":\"" + url +
         "\",\"topic_create_date\":\"2026-11-0" + std::to_string(id % 10) + " 10:20:30\",\"topic_id\":" +
         std::to_string(id) + "}";
}

class MainQuestions : public testing::Test {
 protected:
  MainQuestions() : install_(server_.Url("/")) {}
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
  }
  void SignIn(const std::wstring& token) {
    std::wstring stored;
    ASSERT_TRUE(ProtectSecret(token, stored));
    install_.Program().Write(L"assist.ini", "[Assist]\r\nUserToken=" + Narrow(stored) + "\r\n");
  }
  // Two forum questions and the assistance entry of an earlier start.
  void WriteTips() {
    const std::wstring date = FormatUserShortDate(46000);
    const std::wstring oldAssist = server_.Url("/ask/?topic=5");
    install_.WriteData(
        L"Tip.ini",
        Utf16Bytes(L"[TipList]\r\nTipCount=3\r\n"
                   L"[Tip0]\r\nID=11\r\nTitle=Printer stops\r\nDate=" + date +
                   L"\r\nReplayNum=2\r\nHaveAnswer=1\r\nTipUrl=http://forum.example/index.php?/topic/11-\r\n"
                   L"[Tip1]\r\nID=12\r\nTitle=\u6253\u5370\u673a\u4e0d\u5de5\u4f5c\r\nDate=" + date +
                   L"\r\nReplayNum=0\r\nHaveAnswer=0\r\nTipUrl=http://forum.example/index.php?/topic/12-\r\n"
                   L"[Tip2]\r\nID=5\r\nTitle=Old messages\r\nDate=" + date +
                   L"\r\nReplayNum=1\r\nHaveAnswer=0\r\nTipUrl=" + oldAssist + L"\r\n"));
  }
  // Makes the window and waits until the start's message query has ended.
  void Start() {
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->Show();
    ASSERT_TRUE(test::PumpUntil([this] { return !main_->AssistQueryRunning(); }));
  }
  COLORREF TipColor() { return main_->btntip.StateFonts()[0]->Color; }
  // What a screen reader hears after the button's name.
  std::wstring TipDescription() {
    ComInit com;
    TWinControl* parent = main_->btntip.Parent();
    ComPtr<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(parent->Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(object.Put()))))
      return L"(no object)";
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = parent->AccessibleIdOf(&main_->btntip);
    BSTR text = nullptr;
    if (FAILED(object->get_accDescription(child, &text))) return L"(failed)";
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
  }

  ComInit com_;
  LocalHttpServer server_;
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
};

TEST_F(MainQuestions, MessagesMakeOneAssistEntryLightTheButtonAndAreSavedAtExit) {
  ASSERT_TRUE(server_.Listening());
  const std::string site = Narrow(server_.Url("/ask/"));
  server_.SetOkReply("{\"code\":1,\"meg\":[" + Message("First", site + "?topic=21", 21) + "," +
                     Message("Second", site + "?topic=22", 22) + "," + Message("Third one", site + "?topic=23", 23) +
                     "]}");
  SignIn(L"tok-77");
  WriteTips();
  Start();

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /interface.php?to=message&token=tok-77 HTTP/1.1");
  EXPECT_EQ(test::HeaderOf(requests[0], "Accept-Charset"), "utf-8");

  // The forum questions stay; the new entry replaces the earlier one.
  const TipList& items = main_->Questions->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->ID, 11);
  EXPECT_EQ(items[1]->Title, L"\u6253\u5370\u673a\u4e0d\u5de5\u4f5c");
  EXPECT_EQ(items[2]->ID, 23);
  EXPECT_EQ(items[2]->Title, L"Third one");
  EXPECT_EQ(items[2]->ReplayNum, 3);
  EXPECT_TRUE(items[2]->NewReplies);
  EXPECT_EQ(main_->Questions->AddressToOpen(*items[2], main_->Config.user_token),
            server_.Url("/ask/?topic=23") + L"&token=tok-77");

  EXPECT_TRUE(main_->AnswersWaiting);
  EXPECT_EQ(TipColor(), RGB(254, 108, 0));
  EXPECT_EQ(TipDescription(), L"A reply to your question is waiting.") << "not by colour alone";
  main_->ChangeLanguage(L"German");
  EXPECT_EQ(TipDescription(), L"Eine Antwort auf Ihre Frage ist da.") << "in the language chosen since";
  main_->ChangeLanguage(L"English");
  ASSERT_TRUE(main_->TmrAnswer.Enabled());
  EXPECT_EQ(main_->TmrAnswer.Interval(), 100u);
  std::vector<int> pictures;
  for (int i = 0; i < 12; ++i) {
    main_->TmrAnswer.Tick();
    pictures.push_back(main_->btntip.Imgindex);
  }
  EXPECT_EQ(pictures, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));

  // The click opens the My questions window; the button is back to rest meanwhile.
  bool opened = false;
  main_->OnQuestionListShown = [&](TFrmTip& window) {
    opened = true;
    EXPECT_EQ(TipColor(), RGB(255, 255, 255));
    EXPECT_FALSE(main_->TmrAnswer.Enabled());
    window.Close();
  };
  test::ClickAt(main_->btntip.Parent()->Handle(), test::CentreOf(main_->btntip));
  EXPECT_TRUE(opened);
  EXPECT_EQ(TipColor(), RGB(255, 255, 255));
  EXPECT_FALSE(main_->TmrAnswer.Enabled());
  EXPECT_EQ(main_->btntip.Imgindex, 0);
  const std::wstring atRest = TipDescription();
  EXPECT_TRUE(atRest.empty() || atRest == main_->btntip.Hint()) << "the hint again, if any: " << atRest;

  main_.reset();
  const std::wstring saved = install_.DataText(L"Tip.ini");
  EXPECT_NE(saved.find(L"TipCount=3"), std::wstring::npos);
  EXPECT_NE(saved.find(L"Title=Printer stops"), std::wstring::npos);
  EXPECT_NE(saved.find(L"Title=\u6253\u5370\u673a\u4e0d\u5de5\u4f5c"), std::wstring::npos);
  EXPECT_NE(saved.find(L"Title=Third one"), std::wstring::npos);
  EXPECT_EQ(saved.find(L"Old messages"), std::wstring::npos);
  EXPECT_EQ(saved.find(L"tok-77"), std::wstring::npos) << "the token is never stored in Tip.ini";

  // The next start reads them back, and its own reply replaces the entry again.
  Start();
  EXPECT_EQ(main_->Questions->Items().size(), 3u);
}

TEST_F(MainQuestions, RepliesTheServiceFoundLightTheButtonAtStartAndWhenTheUserComesBack) {
  WriteTips();
  install_.WriteData(L"TmpNewTips.txt", "12=3\r\n");
  Start();
  const TipList& items = main_->Questions->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]->ReplayNum, 3);
  EXPECT_TRUE(items[1]->NewReplies);
  EXPECT_EQ(items[0]->ReplayNum, 2);
  EXPECT_EQ(TipColor(), RGB(254, 108, 0));
  EXPECT_TRUE(main_->TmrAnswer.Enabled());

  main_->OnQuestionListShown = [](TFrmTip& window) { window.Close(); };
  test::ClickAt(main_->btntip.Parent()->Handle(), test::CentreOf(main_->btntip));
  ASSERT_EQ(TipColor(), RGB(255, 255, 255));
  // Coming back to the window: the same findings do not light it again ...
  SendMessageW(main_->Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(TipColor(), RGB(255, 255, 255));
  EXPECT_FALSE(main_->TmrAnswer.Enabled());
  // ... a new reply found meanwhile does.
  install_.WriteData(L"TmpNewTips.txt", "11=5\r\n12=3\r\n");
  SendMessageW(main_->Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(items[0]->ReplayNum, 5);
  EXPECT_EQ(TipColor(), RGB(254, 108, 0));
  EXPECT_TRUE(main_->TmrAnswer.Enabled());

  // The counts are kept, so the reply-check service compares with them next time.
  main_.reset();
  const std::wstring saved = install_.DataText(L"Tip.ini");
  EXPECT_NE(saved.find(L"[Tip0]\r\nID=11\r\nTitle=Printer stops\r\nDate="), std::wstring::npos) << saved;
  const size_t tip0 = saved.find(L"[Tip0]"), tip1 = saved.find(L"[Tip1]"), tip2 = saved.find(L"[Tip2]");
  EXPECT_NE(saved.substr(tip0, tip1 - tip0).find(L"ReplayNum=5"), std::wstring::npos) << saved;
  EXPECT_NE(saved.substr(tip1, tip2 - tip1).find(L"ReplayNum=3"), std::wstring::npos) << saved;
}

// The notifier's "My questions": a start with the switch opens the list once
// the window is up; a running window opens it when a later start asks.
TEST_F(MainQuestions, TheNotifiersSwitchOpensTheListAtStartAndInTheRunningWindow) {
  WriteTips();
  install_.WriteData(L"TmpNewTips.txt", "12=3\r\n");
  int shown = 0;
  size_t rows = 0;
  main_ = std::make_unique<TFrmOMKMain>(install_.Start({L"-Questions"}));
  main_->OnQuestionListShown = [&](TFrmTip& window) {
    ++shown;
    rows = static_cast<size_t>(window.lv.Count());
    window.Close();
  };
  main_->Show();
  ASSERT_TRUE(test::PumpUntil([&] { return shown == 1; }));
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(main_->Questions->Items()[1]->ReplayNum, 3);  // with the replies found
  EXPECT_EQ(TipColor(), RGB(255, 255, 255));  // seen: the button no longer calls
  EXPECT_FALSE(main_->TmrAnswer.Enabled());

  PostMessageW(main_->Handle(), kOpenMyQuestionsMessage, 0, 0);
  ASSERT_TRUE(test::PumpUntil([&] { return shown == 2; }));
}

TEST_F(MainQuestions, NoMessagesLeaveTheListAndTheButtonAsTheyWere) {
  ASSERT_TRUE(server_.Listening());
  const std::string site = Narrow(server_.Url("/ask/"));
  auto reply = [](const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const std::string replies[] = {
      reply("200 OK", "{\"code\":0,\"meg\":[" + Message("x", site + "?topic=1", 1) + "]}"),
      reply("200 OK", "{\"code\":1,\"meg\":[]}"),
      reply("200 OK", "{\"code\":1,\"meg\":[{\"topic_title\":"),
      reply("200 OK", "not json!"),
      reply("500 Internal Server Error", "{\"code\":1,\"meg\":[" + Message("x", site + "?topic=1", 1) + "]}"),
      "",  // hangs up without a word
  };
  SignIn(L"tok-1");
  WriteTips();
  for (const std::string& raw : replies) {
    SCOPED_TRACE(raw);
    server_.SetReply(raw);
    Start();
    EXPECT_EQ(main_->Questions->Items().size(), 3u);
    EXPECT_FALSE(main_->AnswersWaiting);
    EXPECT_EQ(TipColor(), RGB(255, 255, 255));
    EXPECT_FALSE(main_->TmrAnswer.Enabled());
    main_.reset();
  }
  EXPECT_EQ(server_.Requests().size(), std::size(replies));
  // The failed request (the error status) is in the diagnostic log with its
  // cause; the token never is.
  const std::string log = install_.ReadData(kDiagnosticLogName);
  EXPECT_NE(log.find("HTTP GET "), std::string::npos) << log;
  EXPECT_NE(log.find("HTTP status 500"), std::string::npos) << log;
  EXPECT_NE(log.find("token=***"), std::string::npos) << log;
  EXPECT_EQ(log.find("tok-1"), std::string::npos) << log;
}

TEST_F(MainQuestions, AServerThatNeverAnswersHoldsNeitherTheWindowNorItsEnd) {
  WriteTips();
  std::vector<UniqueHandle> started;  // the threads the window started that outlive it
  {
    LocalHttpServer silent;
    ASSERT_TRUE(silent.Listening());
    silent.SetStallingReply("");
    TestInstall install(silent.Url("/"));
    std::wstring stored;
    ASSERT_TRUE(ProtectSecret(L"tok-2", stored));
    install.Program().Write(L"assist.ini", "[Assist]\r\nUserToken=" + Narrow(stored) + "\r\n");
    install.WriteData(L"Tip.ini", install_.ReadData(L"Tip.ini"));
    const std::set<DWORD> before = OwnThreads();
    main_ = std::make_unique<TFrmOMKMain>(install.Start());
    main_->Show();
    ASSERT_TRUE(test::PumpUntil([&silent] { return silent.Requests().size() == 1; }));
    EXPECT_TRUE(main_->AssistQueryRunning());
    EXPECT_EQ(main_->VisiblePage(), pgHomeNo) << "the window is ready while the query waits";
    main_.reset();  // the user quits while the query still waits
    for (DWORD id : OwnThreads()) {
      if (!before.count(id)) started.emplace_back(OpenThread(SYNCHRONIZE, FALSE, id));
    }
    EXPECT_FALSE(started.empty()) << "the query's thread";
    EXPECT_NE(install.DataText(L"Tip.ini").find(L"TipCount=3"), std::wstring::npos);
  }
  // The server has hung up: the query ends now, finds no window to report to,
  // and its thread ends.
  for (const UniqueHandle& thread : started) {
    EXPECT_TRUE(test::PumpUntil([&thread] { return WaitForSingleObject(thread.Get(), 0) != WAIT_TIMEOUT; }));
  }
}

TEST_F(MainQuestions, WithoutATokenNothingIsSent) {
  ASSERT_TRUE(server_.Listening());
  server_.SetOkReply("{\"code\":1,\"meg\":[" + Message("x", Narrow(server_.Url("/ask/?t=1")), 1) + "]}");
  WriteTips();
  Start();
  EXPECT_FALSE(main_->AssistQueryRunning());
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(main_->Questions->Items().size(), 3u);
  EXPECT_FALSE(main_->TmrAnswer.Enabled());
}

}  // namespace
}  // namespace omk
