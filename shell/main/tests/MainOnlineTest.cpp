// The main window's update check and news query against a local server that
// plays the product web site: the start timer's order, automatic and manual
// checks, the boxes, and the news message shown once.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/tests/RecordingNewsPage.h"
#include "online/uNews.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/MainOnline.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using namespace omk::test;

std::string UpdateReplyBytes(int build) {
  return OkReplyBytes("[VerInfo]\r\nBuild=" + std::to_string(build) +
                      "\r\nNewGetUrl=http://dl.example.test/download.html\r\n");
}
std::string NewsReplyBytes(int id) {
  return OkReplyBytes("[Msg]\r\nMsgID=" + std::to_string(id) + "\r\nUrl=http://n.example.test/" +
                      std::to_string(id) + ".html\r\n");
}

class MainOnlineChecks : public testing::Test {
 protected:
  ComInit com_;
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    const std::string site = "http://127.0.0.1:" + std::to_string(server_.Port()) + "/web";
    install_.Program().Write(L"Servers.ini", "[Addresses]\r\nWebSite=" + site + "\r\nAdHost=" + site + "\r\n");
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring& parameters) {
      opened_.push_back(parameters.empty() ? file : parameters);
      return true;
    });
    Restart();
  }
  // A new main window (its own run) of the same install, shown.
  void Restart() {
    main_.reset();
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->BuildNumber = 65;
    main_->Online().NewsViewFactory = [this] {
      auto page = std::make_unique<RecordingNewsPage>();
      page_ = page.get();
      return page;
    };
    main_->Show();
    // The start timer runs from the first showing; the tests tick it themselves.
    EXPECT_TRUE(main_->tmr1.Enabled());
    EXPECT_EQ(main_->tmr1.Interval(), 1000u);
    main_->tmr1.SetEnabled(false);
    main_->msgdlg.OnShown = [this](TForm& box) {
      boxes_.push_back(box.Caption());
      PostMessageW(box.Handle(), WM_KEYDOWN, answer_, 0);
    };
  }
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
    SetShellOpenCallForTest({});
  }
  bool Idle() {
    return PumpUntil([&] { return !main_->Online().UpdateCheckRunning(); });
  }
  std::vector<std::string> RequestPaths() const {
    std::vector<std::string> paths;
    for (const std::string& r : server_.Requests()) paths.push_back(r.substr(4, r.find(' ', 4) - 4));
    return paths;
  }

  LocalHttpServer server_;
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
  RecordingNewsPage* page_ = nullptr;
  std::vector<std::wstring> boxes_;
  std::vector<std::wstring> opened_;
  WPARAM answer_ = VK_RETURN;  // Yes or OK
};

TEST_F(MainOnlineChecks, ANewerBuildIsOfferedAndTheNoUpdateBoxComesOnlyWhenAskedFor) {
  struct {
    int build;
    bool manual;
    const wchar_t* box;  // caption of the box shown (as the English file has it), or none
  } cases[] = {
      {66, false, L"Confirm"}, {65, false, nullptr},       {64, false, nullptr},
      {66, true, L"Confirm"},  {65, true, L"Information"}, {64, true, L"Information"},
  };
  main_->Config.get_news = false;
  for (const auto& c : cases) {
    boxes_.clear();
    opened_.clear();
    server_.SetReply(UpdateReplyBytes(c.build));
    if (c.manual)
      main_->lblcheckver.OnClick();
    else
      main_->tmr1.Tick();
    ASSERT_TRUE(Idle());
    const std::wstring what = std::to_wstring(c.build) + (c.manual ? L" manual" : L" automatic");
    if (!c.box) {
      EXPECT_TRUE(boxes_.empty()) << what;
      continue;
    }
    ASSERT_EQ(boxes_.size(), 1u) << what;
    EXPECT_EQ(boxes_[0], c.box) << what;
    // Yes to the newer build opens its download page.
    if (c.build > 65) EXPECT_EQ(opened_, std::vector<std::wstring>{L"http://dl.example.test/download.html"}) << what;
    if (c.build <= 65) EXPECT_TRUE(opened_.empty()) << what;
  }
}

TEST_F(MainOnlineChecks, NoOfferIsOpenedWhenTheUserSaysNoOrThePageIsNoWebAddress) {
  main_->Config.get_news = false;
  answer_ = VK_ESCAPE;
  server_.SetReply(UpdateReplyBytes(66));
  main_->lblcheckver.OnClick();
  ASSERT_TRUE(Idle());
  answer_ = VK_RETURN;
  server_.SetReply(OkReplyBytes("[VerInfo]\r\nBuild=70\r\nNewGetUrl=file:///C:/windows/system32/calc.exe\r\n"));
  main_->lblcheckver.OnClick();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(MainOnlineChecks, ADeadSiteShowsTheNoUpdateBoxOnlyOnAManualCheck) {
  server_.SetReply("");  // hangs up without a reply
  main_->Config.get_news = false;
  main_->tmr1.Tick();
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(boxes_.empty());
  main_->lblcheckver.OnClick();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(boxes_, std::vector<std::wstring>{L"Information"});
}

TEST_F(MainOnlineChecks, TheStartTimerChecksThenAsksForNewsOrOnlyForNewsOrNothing) {
  const std::string update = "/web/update/mendkitverinfo.htm", news = "/web/news/mendkitnews.htm";
  struct {
    bool check, news;
    std::vector<std::string> paths;
  } cases[] = {
      {true, true, {update, news}},
      {false, true, {news}},
      {true, false, {update}},
      {false, false, {}},
  };
  server_.SetReply(NewsReplyBytes(0));
  for (const auto& c : cases) {
    Restart();
    const size_t before = server_.Requests().size();
    main_->Config.check_update = c.check;
    main_->Config.get_news = c.news;
    main_->tmr1.Tick();
    EXPECT_FALSE(main_->tmr1.Enabled());
    EXPECT_EQ(main_->Online().UpdateCheckRunning() || main_->Online().NewsQueryMade(), !c.paths.empty());
    ASSERT_TRUE(PumpUntil([&] {
      return server_.Requests().size() - before == c.paths.size() && !main_->Online().UpdateCheckRunning();
    }));
    std::vector<std::string> paths = RequestPaths();
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()), c.paths)
        << c.check << c.news;
  }
}

TEST_F(MainOnlineChecks, ANewsMessageIsShownOnceAndItsIdentifierKept) {
  main_->Config.msg_id = 4;
  struct {
    int id;
    bool shown;
  } cases[] = {{0, false}, {4, false}, {9, true}};
  for (const auto& c : cases) {
    main_->Online().NewsDone(ReadNewsReply(L"[Msg]\nMsgID=" + std::to_wstring(c.id) + L"\n", main_->Servers.web_site));
    EXPECT_EQ(main_->Online().NewsWindow() != nullptr, c.shown) << c.id;
  }
  EXPECT_EQ(main_->Config.msg_id, 9);
  ASSERT_NE(page_, nullptr);
  EXPECT_EQ(page_->navigated, std::vector<std::wstring>{main_->Servers.web_site + L"/news/msg.html"});
  EXPECT_EQ(page_->parent, main_->Online().NewsWindow()->Handle());
  EXPECT_EQ(GetWindow(main_->Online().NewsWindow()->Handle(), GW_OWNER), main_->Handle());
  main_.reset();
  EXPECT_NE(install_.DataText(L"config.ini").find(L"Msgid=9"), std::wstring::npos) << install_.DataText(L"config.ini");
}

TEST_F(MainOnlineChecks, AShownMessageLetsTheNextQueryRunAndAnEqualOneStopsThem) {
  main_->Config.check_update = false;
  server_.QueueReplies({NewsReplyBytes(7), NewsReplyBytes(7)});
  main_->Online().QueryNews();
  ASSERT_TRUE(PumpUntil([&] { return main_->Online().NewsWindow() != nullptr; }));
  EXPECT_FALSE(main_->Online().NewsQueryMade());
  main_->Online().QueryNews();
  ASSERT_TRUE(PumpUntil([&] { return server_.Requests().size() == 2; }));
  // The same message again: nothing shown, and no further query this run.
  ASSERT_TRUE(PumpUntil([&] { return page_->navigated.size() == 1 && main_->Online().NewsQueryMade(); }));
  main_->Online().QueryNews();
  ProcessMessages();
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(page_->navigated.size(), 1u);
}

}  // namespace
}  // namespace omk
