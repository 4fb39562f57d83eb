// The main window's update check and news query against a local server that
// plays the product web site: the start timer's order, automatic and manual
// checks, the boxes, and the news message shown once.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/tests/RecordingNewsPage.h"
#include "online/uAbout.h"
#include "online/uLikeit.h"
#include "online/uNews.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/win/FileSystem.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/MainOnline.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uComplete.h"
#include "shell/main/uHome.h"
#include "online/UAd.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using namespace omk::test;

// Wraps a [VerInfo] section in an OK reply. Restart sets the window's BuildNumber to 65, so 66 is
// a newer build, 65 the same one and 64 an older one.
std::string UpdateReplyBytes(int build) {
  return OkReplyBytes("[VerInfo]\r\nBuild=" + std::to_string(build) +
                      "\r\nNewGetUrl=http://dl.example.test/download.html\r\n");
}
std::string NewsReplyBytes(int id) {
  return OkReplyBytes("[Msg]\r\nMsgID=" + std::to_string(id) + "\r\nUrl=http://n.example.test/" +
                      std::to_string(id) + ".html\r\n");
}

// Each test gets two local servers, one as the web site and one as the advertisement host, named
// in the install's Servers.ini. Shell opens are recorded and never run. The main window starts
// with its start timer stopped, and every message box is answered by a posted key.
class MainOnlineChecks : public testing::Test {
 protected:
  // Members are built in the order they are declared, so COM is set up before the servers, the
  // install and the window, and is torn down after them. Keep this member first.
  ComInit com_;
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    // The "/web" part comes back in every request path, as RequestPaths and the start-timer test
    // expect.
    const std::string site = "http://127.0.0.1:" + std::to_string(server_.Port()) + "/web";
    const std::string adHost = "http://127.0.0.1:" + std::to_string(adServer_.Port()) + "/adhost";
    // The file is written before Restart so that the first window already reads these addresses.
    install_.Program().Write(L"Servers.ini", "[Addresses]\r\nWebSite=" + site + "\r\nAdHost=" + adHost + "\r\n");
    // Returning true makes the program act as if the shell opened the address. opened_ keeps the
    // address without quotes, and openedAs_ keeps exactly what was passed.
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring& parameters) {
      // On Windows 8 and later a web address is the classic browser's quoted parameter.
      std::wstring address = parameters.empty() ? file : parameters;
      // The size check keeps a lone quote character from counting as both the opening and the
      // closing quote.
      if (address.size() >= 2 && address.front() == L'"' && address.back() == L'"')
        address = address.substr(1, address.size() - 2);
      opened_.push_back(address);
      openedAs_.push_back({file, parameters});
      return true;
    });
    Restart();
  }
  // A new main window (its own run) of the same install, shown.
  void Restart() {
    // The old window is destroyed before the new one is created, so two runs of the install never
    // exist at once.
    main_.reset();
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->BuildNumber = 65;
    // page_ is only a view of the page; the news window it is handed to owns it.
    main_->Online().NewsViewFactory = [this] {
      auto page = std::make_unique<RecordingNewsPage>();
      page_ = page.get();
      return page;
    };
    main_->Show();
    // The start timer runs from the first showing; the tests tick it themselves.
    EXPECT_TRUE(main_->tmr1.Enabled());
    EXPECT_EQ(main_->tmr1.Interval(), 1000u);
    // From here on the timer fires only when a test calls Tick.
    main_->tmr1.SetEnabled(false);
    // Each box's caption is recorded in order and the box is answered by posting answer_. Enter
    // picks the default answer (Yes or OK) and Escape declines.
    main_->msgdlg.OnShown = [this](TForm& box) {
      boxes_.push_back(box.Caption());
      PostMessageW(box.Handle(), WM_KEYDOWN, answer_, 0);
    };
  }
  // The window goes first, so it never runs once the real shell call is back in place.
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
    SetShellOpenCallForTest({});
  }
  // Returns false if PumpUntil gives up while a check is still running.
  bool Idle() {
    return PumpUntil([&] { return !main_->Online().UpdateCheckRunning(); });
  }
  // Skips the four characters of "GET " and stops at the next space. "GET
  // /web/news/mendkitnews.htm HTTP/1.1" gives "/web/news/mendkitnews.htm".
  std::vector<std::string> RequestPaths() const {
    std::vector<std::string> paths;
    for (const std::string& r : server_.Requests()) paths.push_back(r.substr(4, r.find(' ', 4) - 4));
    return paths;
  }

  LocalHttpServer server_;    // the product web site
  LocalHttpServer adServer_;  // the advertisement host
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
  RecordingNewsPage* page_ = nullptr;
  std::vector<std::wstring> boxes_;
  std::vector<std::wstring> opened_;
  std::vector<std::pair<std::wstring, std::wstring>> openedAs_;  // what the shell was given: file, parameters
  WPARAM answer_ = VK_RETURN;  // Yes or OK
};

// A newer build is offered in a Confirm box on both kinds of check. The same or an older build
// shows the Information box only when the user asked for the check, and nothing on the timer's
// check.
TEST_F(MainOnlineChecks, ANewerBuildIsOfferedAndTheNoUpdateBoxComesOnlyWhenAskedFor) {
  struct {
    int build;
    bool manual;
    const wchar_t* box;  // caption of the box shown (as the English file has it), or none
  } cases[] = {
      {66, false, L"Confirm"}, {65, false, nullptr},       {64, false, nullptr},
      {66, true, L"Confirm"},  {65, true, L"Information"}, {64, true, L"Information"},
  };
  // With news off, the timer's tick asks only for the update, as the start-timer test shows.
  main_->Config.get_news = false;
  for (const auto& c : cases) {
    boxes_.clear();
    opened_.clear();
    server_.SetReply(UpdateReplyBytes(c.build));
    // A manual check is a click on the link. An automatic one is a tick of the start timer.
    if (c.manual)
      main_->lblcheckver.OnClick();
    else
      main_->tmr1.Tick();
    ASSERT_TRUE(Idle());
    const std::wstring what = std::to_wstring(c.build) + (c.manual ? L" manual" : L" automatic");
    // When no box is expected, nothing can have been opened, so the address checks are skipped.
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
  // Escape declines the offer of build 66.
  answer_ = VK_ESCAPE;
  server_.SetReply(UpdateReplyBytes(66));
  main_->lblcheckver.OnClick();
  ASSERT_TRUE(Idle());
  answer_ = VK_RETURN;
  // Enter accepts this offer, but its page is a file address. The test expects a box and no opened
  // address.
  server_.SetReply(OkReplyBytes("[VerInfo]\r\nBuild=70\r\nNewGetUrl=file:///C:/windows/system32/calc.exe\r\n"));
  main_->lblcheckver.OnClick();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(MainOnlineChecks, ADeadSiteShowsTheNoUpdateBoxOnlyOnAManualCheck) {
  // With an empty reply the server closes the connection. The silent timer check and the manual
  // Information box are then compared.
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
  // One reply serves every request of every case.
  server_.SetReply(NewsReplyBytes(0));
  for (const auto& c : cases) {
    Restart();
    // The server keeps its requests across windows, so only those made after this count are
    // compared.
    const size_t before = server_.Requests().size();
    main_->Config.check_update = c.check;
    main_->Config.get_news = c.news;
    main_->tmr1.Tick();
    // The first tick stops the timer, so it checks only once per run.
    EXPECT_FALSE(main_->tmr1.Enabled());
    // Right after the tick, something is under way exactly when a request is expected.
    EXPECT_EQ(main_->Online().UpdateCheckRunning() || main_->Online().NewsQueryMade(), !c.paths.empty());
    ASSERT_TRUE(PumpUntil([&] {
      return server_.Requests().size() - before == c.paths.size() && !main_->Online().UpdateCheckRunning();
    }));
    std::vector<std::string> paths = RequestPaths();
    // The offset is converted to a signed type for iterator arithmetic.
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()), c.paths)
        << c.check << c.news;
  }
}

// Replies are handed straight to NewsDone with no server. Against the kept identifier 4, messages
// 0 and 4 are not shown; 9 is shown and becomes the kept identifier.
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
  // Only message 9 was shown, so the page navigated exactly once, to the site's msg.html.
  EXPECT_EQ(page_->navigated, std::vector<std::wstring>{main_->Servers.web_site + L"/news/msg.html"});
  EXPECT_EQ(page_->parent, main_->Online().NewsWindow()->Handle());
  EXPECT_EQ(GetWindow(main_->Online().NewsWindow()->Handle(), GW_OWNER), main_->Handle());
  // Destroying the window must leave the new identifier in the data folder's config.ini.
  main_.reset();
  EXPECT_NE(install_.DataText(L"config.ini").find(L"Msgid=9"), std::wstring::npos) << install_.DataText(L"config.ini");
}

// The first reply with message 7 is shown and leaves further queries allowed. The second is the
// same message, so it shows nothing and marks the query as made. After that, a third QueryNews
// sends no request.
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
  // Gives a third query the chance to reach the server if one were sent.
  ProcessMessages();
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(page_->navigated.size(), 1u);
}

// An empty end always matches.
bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(MainOnlineChecks, TheAboutBoxFromTheMenuShowsTheVersionAndItsLinks) {
  TMenuItem* about = main_->pmsys.Items.Find(L"pmAbout");
  ASSERT_NE(about, nullptr);
  std::wstring title, version;
  // The handler runs while the box is shown. It clicks the support link and the web link, then
  // posts Enter so that Click returns: openedAs_[0] is the mail address and opened_[1] is the site
  // with a slash.
  main_->Online().OnAboutShown = [&](TFrmAbout& shown) {
    title = shown.lblver.Caption();
    version = shown.lblverinfo.Caption();
    EXPECT_EQ(GetWindow(shown.Handle(), GW_OWNER), main_->Handle());
    EXPECT_LT(shown.lbl.Font.Size, shown.lblthanks.Font.Size) << "the names one point smaller";
    shown.lblsupport.OnClick();
    shown.lblweb.OnClick();
    PostMessageW(shown.Handle(), WM_KEYDOWN, VK_RETURN, 0);  // OK
  };
  about->Click();
  EXPECT_EQ(title, L"Current Version:");
  EXPECT_EQ(version, L"1.46.65");
  ASSERT_EQ(openedAs_.size(), 2u);
  EXPECT_EQ(openedAs_[0].first, L"mailto:support@orvelsoft.example");
  EXPECT_EQ(opened_[1], main_->Servers.web_site + L"/");
}

TEST_F(MainOnlineChecks, LikeItSharesTheProductPageAndTheMailGoesStraightToTheMailProgram) {
  std::vector<std::wstring> hints;
  std::vector<std::wstring> tabStops;
  main_->Online().OnLikeitShown = [&](TFrmLikeit& shown) {
    EXPECT_EQ(GetWindow(shown.Handle(), GW_OWNER), main_->Handle());
    // The keyboard reaches every link of the window.
    for (int i = 0; i < 9 && shown.SelectNext(true); ++i)
      if (TControl* focused = shown.FocusedControl()) tabStops.push_back(focused->Name());
    // The six icons are clicked in this order, then the download button. That gives the seven
    // recorded opens, index 0 to 5 then 6.
    for (TQuelImage* icon : {&shown.imgrate, &shown.imggmail, &shown.imgf, &shown.imgt, &shown.imgf1, &shown.imgt1}) {
      hints.push_back(icon->Hint());
      icon->OnClick();
    }
    shown.btndownload.OnClick();
    PostMessageW(shown.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  };
  main_->lbllike.OnClick();
  for (const wchar_t* name : {L"imgrate", L"imggmail", L"imgf", L"imgt", L"imgf1", L"imgt1", L"btndownload"})
    EXPECT_NE(std::find(tabStops.begin(), tabStops.end(), name), tabStops.end()) << "Tab never reaches " << name;
  EXPECT_EQ(hints, (std::vector<std::wstring>{L"Rate Orvel Mendkit", L"Share by email", L"Share on Facebook",
                                              L"Share on Twitter", L"Follow us on Facebook", L"Follow us on Twitter"}));
  ASSERT_EQ(opened_.size(), 7u);
  const std::wstring product = main_->Servers.web_site + L"/orvelmendkit.html";
  // Index 2 is the Facebook share icon and 3 the Twitter one. Both carry the product page.
  EXPECT_TRUE(EndsWith(opened_[2], L"share.php?u=" + product)) << opened_[2];
  EXPECT_TRUE(EndsWith(opened_[3], L"/home/?status=" + product)) << opened_[3];
  EXPECT_EQ(opened_[6], main_->Servers.web_site + L"/download.html");
  // On Windows 8 and later web addresses go to the classic browser as its
  // parameter; the mail link still goes to the shell as it is.
  EXPECT_EQ(openedAs_[1].first.rfind(L"mailto:?subject=Please%20Try%20Orvel%20Mendkit%21&body=", 0), 0u);
  // Index 1 is the mail icon; its address went to the shell with no parameters.
  EXPECT_TRUE(openedAs_[1].second.empty());
  for (size_t i : {0u, 2u, 3u, 4u, 5u, 6u}) EXPECT_FALSE(openedAs_[i].second.empty()) << i;
}

TEST_F(MainOnlineChecks, TheCompletionPageSharesTheProductPage) {
  main_->SwitchPage(pgCompleteNo);
  auto& page = *static_cast<TFrmComplete*>(main_->Page(pgCompleteNo));
  // The three share links open in this order, and each address ends with the product page.
  for (TQuelLabel* link : {&page.lblfacebook, &page.lbltwitter, &page.lblgoogle}) link->OnClick();
  const std::wstring product = main_->Servers.web_site + L"/orvelmendkit.html";
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_TRUE(EndsWith(opened_[0], L"share.php?u=" + product)) << opened_[0];
  EXPECT_TRUE(EndsWith(opened_[1], L"/home/?status=" + product)) << opened_[1];
  EXPECT_TRUE(EndsWith(opened_[2], L"share?url=" + product)) << opened_[2];
}

TEST_F(MainOnlineChecks, TheHomePageShowsTheAdvertisementOfItsHost) {
  // The advertisement host is the local server; its definition has one title-only item.
  adServer_.SetOkReply(R"({"msg":3,"adcheckurl":"x","adid":"home","adlang":"English","adver":"9","adrefresh":60,)"
                     R"("adgroup":[{"kind":0,"page":0,"adinfo":[{"align":5,"frame":0,"title":"Ask the community",)"
                     R"("tips":"","link":"http://www.test/ask","fontcolor":"#FF0000","fontcolorover":"#0000FF",)"
                     R"("fontname":"Tahoma","fontsize":9,"interval":0,"life":0,)"
                     R"("rect":{"left":0,"top":0,"right":200,"bottom":20}}]}]})");
  // The home page asks the advertisement host on its own once the window is shown. The test only
  // waits for the title to appear.
  auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
  ASSERT_TRUE(PumpUntil([&] { return home.imgad.Title() == L"Ask the community"; }));
  EXPECT_EQ(home.AdReader()->DefinitionVersion, L"9");
  ASSERT_EQ(adServer_.Requests().size(), 1u);
  // The request carries adver=0, while the version from the reply, 9, becomes DefinitionVersion.
  EXPECT_EQ(adServer_.Requests()[0].rfind(
                "GET /adhost/ad/ad1.php?name=OrvelMendkit&ver=1.46.65&lang=English&adver=0 HTTP/1.1\r\n", 0),
            0u)
      << adServer_.Requests()[0];
  EXPECT_EQ(home.imgad.Layout(), alTitleOnly);
  // The item's right edge of 200 in the definition, scaled for the control, bounds the drawn
  // title.
  EXPECT_EQ(home.imgad.LastDrawing().titleBox.right, home.imgad.Scale(200));
  EXPECT_TRUE(home.imgad.LastDrawing().title);
  // A click opens its link.
  home.imgad.OnClick();
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"http://www.test/ask"});
  EXPECT_TRUE(IsRegularFile(install_.DataFolder() + L"UpdateInfo\\UpdateInfo.txt"));
}

}  // namespace
}  // namespace omk
