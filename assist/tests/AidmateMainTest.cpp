// The main window with the real browser control: each navigation rule driven
// by a real navigation, the token's life from assist.ini through sign-out
// and an expired reply back to the file, the command-line page, the message
// polling against a scripted server and the page calls through a recording
// document (the control under Wine loads no documents).
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assist/PageCalls.h"
#include "assist/TokenFile.h"
#include "assist/tests/Pump.h"
#include "assist/uMain.h"
#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/ProbedRequest.h"
#include "platform/tests/win/TempFolder.h"
#include "platform/win/Handles.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/Secrets.h"
#include "platform/win/WorkerThread.h"

namespace omk {
namespace {

class RecordingDocument : public TPageDocument {
 public:
  std::wstring address;
  std::vector<std::wstring> scripts;
  std::wstring Address() const override { return address; }
  bool RunScript(const std::wstring& script) override {
    scripts.push_back(script);
    return true;
  }
};

class AidmateMainTest : public ::testing::Test {
 protected:
  ComInit com_;
  TempFolder program_;
  test::LocalHttpServer server_;
  std::unique_ptr<TfrmOrvelAidmateMain> main_;
  std::vector<std::wstring> seen_, actions_;
  RecordingDocument document_;

  std::wstring Site() const { return server_.Url("/ask/"); }
  std::wstring Root() const { return server_.Url("/assist/"); }

  void SetUp() override {
    UiThread::Attach();
    ASSERT_TRUE(server_.Listening());
    server_.SetOkReply("<html></html>");
  }

  // browserNow: the control is created at once, not at the first showing.
  void Make(const std::wstring& storedToken, std::vector<std::wstring> arguments = {}, bool browserNow = true) {
    if (!storedToken.empty()) ASSERT_TRUE(SaveUserToken(program_.File(L"assist.ini"), storedToken));
    TAidmateSetup setup;
    setup.ProgramFolder = program_.Path();
    setup.InterfaceHost = Root();
    setup.Site = Site();
    setup.Arguments = std::move(arguments);
    main_ = std::make_unique<TfrmOrvelAidmateMain>(setup);
    ASSERT_FALSE(main_->browser.Created()) << "the window waits for the browser control";
    if (browserNow) ASSERT_TRUE(main_->CreateBrowser());
    // Every navigation is seen; the rules' actions are recorded, and what
    // proceeds is cancelled here so that no page is asked for.
    auto previous = main_->browser.OnBeforeNavigate;
    main_->browser.OnBeforeNavigate = [this, previous](const std::wstring& url, bool& cancel) {
      seen_.push_back(url);
      previous(url, cancel);
      cancel = true;
    };
    main_->SignInFlow = [this] { actions_.push_back(L"signin"); };
    main_->RegisterFlow = [this] { actions_.push_back(L"register"); };
    main_->ScreenshotFlow = [this] { actions_.push_back(L"screenshot"); };
    main_->TopicFlow = [this](const std::wstring& url) { actions_.push_back(L"topic " + url); };
    main_->Document = &document_;
  }

  // Navigates the real control and waits until the rule has run.
  void Go(const std::wstring& url) {
    const size_t before = seen_.size();
    ASSERT_TRUE(main_->browser.Navigate(url));
    ASSERT_TRUE(test::PumpUntil([&] { return seen_.size() > before; })) << url;
  }

  std::wstring StoredToken() const {
    return ProfileIni(program_.File(L"assist.ini")).ReadString(L"Assist", L"UserToken", L"<none>");
  }
};

}  // namespace

TEST_F(AidmateMainTest, NavigationRulesThroughTheRealControl) {
  Make(L"tok1");
  EXPECT_EQ(main_->Token(), L"tok1");
  struct Case {
    std::wstring url;
    std::vector<std::wstring> actions;
  };
  const Case cases[] = {
      {Site() + L"screenshot?signin", {L"screenshot"}},
      {Site() + L"signup?from=signin", {L"register"}},
      {Site() + L"signin", {L"signin"}},
      {Site() + L"topic/7", {L"topic " + Site() + L"topic/7"}},
      {Site() + L"new-topic", {}},
  };
  for (const Case& c : cases) {
    actions_.clear();
    Go(c.url);
    EXPECT_EQ(actions_, c.actions) << c.url;
  }
  // The interface root with a token opens again with it.
  seen_.clear();
  Go(Root());
  ASSERT_TRUE(test::PumpUntil([&] { return seen_.size() >= 2; }));
  EXPECT_EQ(seen_[1], Root() + L"?token=tok1");
  // Sign-out forgets the token; the root then opens unchanged.
  Go(Site() + L"signout");
  EXPECT_EQ(main_->Token(), L"");
  seen_.clear();
  Go(Root());
  Sleep(200);
  ProcessMessages();
  EXPECT_EQ(seen_.size(), 1u);
  // Destroyed: the empty token goes back to the file.
  main_.reset();
  EXPECT_EQ(StoredToken(), L"");
}

TEST_F(AidmateMainTest, FirstShowingOpensStartPageThenCommandLinePageWithToken) {
  Make(L"tok2", {Site() + L"new-topic"}, false);
  main_->Show();
  EXPECT_TRUE(main_->browser.Created());
  ASSERT_TRUE(test::PumpUntil([&] { return !seen_.empty(); }));
  EXPECT_EQ(seen_[0], Site() + L"?WRC");
  EXPECT_TRUE(main_->ShownOnce());
  EXPECT_TRUE(main_->CommandLinePagePending());
  EXPECT_TRUE(main_->tmrPoll.Enabled());
  EXPECT_EQ(main_->tmrPoll.Interval(), 1000u);

  main_->NavigateComplete(Site() + L"?WRC");
  ASSERT_TRUE(test::PumpUntil([&] { return seen_.size() >= 2; }));
  EXPECT_EQ(seen_[1], Site() + L"new-topic?token=tok2");
  EXPECT_FALSE(main_->CommandLinePagePending());
  main_->NavigateComplete(Site() + L"new-topic?token=tok2");  // nothing pending any more
  Sleep(200);
  ProcessMessages();
  EXPECT_EQ(seen_.size(), 2u);

  // The completed new-question page: its screenshot button, and the first
  // site page is told once; a sign-in tells it the token.
  document_.address = Site() + L"new-topic?token=tok2";
  main_->DocumentComplete(document_.address);
  main_->DocumentComplete(document_.address);
  main_->SetToken(L"fresh");
  main_->NotifyPage();
  EXPECT_EQ(document_.scripts,
            (std::vector<std::wstring>{L"showScreenshotButton()", L"softwareClient(\"\")", L"showScreenshotButton()",
                                       L"softwareClient(\"fresh\")"}));
  EXPECT_TRUE(main_->PageTold());
}

TEST_F(AidmateMainTest, PollingAsksTheSiteAndForgetsAnExpiredToken) {
  Make(L"tok3");
  server_.SetOkReply("{\"code\":\"0\",\"meg\":[]}");
  main_->PollTick();
  EXPECT_FALSE(main_->tmrPoll.Enabled()) << "stopped while the query runs";
  EXPECT_EQ(main_->tmrPoll.Interval(), 30000u);
  ASSERT_TRUE(test::PumpUntil([&] { return main_->Token().empty(); }));
  EXPECT_TRUE(main_->tmrPoll.Enabled()) << "running again";
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].substr(0, 45), "GET /ask/interface.php?to=message&token=tok3 ");

  // Without a token a tick asks nothing.
  main_->PollTick();
  Sleep(200);
  ProcessMessages();
  EXPECT_EQ(server_.Requests().size(), 1u);
  main_.reset();
  EXPECT_EQ(StoredToken(), L"");
}

// Every way the community site can fail the message query: the window
// answers messages throughout, keeps its token, polls again,
// and writes assist.ini whole at exit.
TEST_F(AidmateMainTest, EveryWayTheSiteFailsTheMessageQueryKeepsTheTokenAndPollsOn) {
  const test::ReplyBodies bodies = {R"({"code":"0","meg":[]})", "<html>busy</html>", R"({"code":[0],"meg":{"0":1}})"};
  for (const test::HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    test::HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    TAidmateSetup setup;
    setup.ProgramFolder = program_.Path();
    setup.InterfaceHost = Root();
    setup.Site = server.Url("/ask/");
    ASSERT_TRUE(SaveUserToken(program_.File(L"assist.ini"), L"tok5"));
    auto window = std::make_unique<TfrmOrvelAidmateMain>(setup);
    window->browser.OnBeforeNavigate = [](const std::wstring&, bool& cancel) { cancel = true; };
    window->Show();
    test::RunProbed(
        server, window->Handle(), [&] { window->PollTick(); }, [&] { return window->tmrPoll.Enabled(); });
    EXPECT_EQ(window->Token(), L"tok5");
    window.reset();
    EXPECT_EQ(LoadUserToken(program_.File(L"assist.ini")), L"tok5") << "assist.ini read back whole";
  }
}

TEST_F(AidmateMainTest, TokenIsWrittenProtectedAtExit) {
  ASSERT_TRUE(ProfileIni(program_.File(L"assist.ini")).WriteString(L"Assist", L"UserToken", L"plain-old"));
  Make(L"");
  EXPECT_EQ(main_->Token(), L"plain-old");
  main_->SetToken(L"new-token");
  main_.reset();
  const std::wstring stored = StoredToken();
  EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
  EXPECT_EQ(LoadUserToken(program_.File(L"assist.ini")), L"new-token");
}

}  // namespace omk

namespace omk {
namespace {

BOOL CALLBACK FindOtherShown(HWND hwnd, LPARAM state) {
  auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(state);
  if (hwnd != found->first && IsWindowVisible(hwnd) && !GetParent(hwnd)) found->second = hwnd;
  return TRUE;
}

}  // namespace

TEST_F(AidmateMainTest, ScreenshotLinkHandsOverToTheCaptureWindowAndBack) {
  Make(L"");
  TfrmOrvelAidmateMain fresh(main_->Setup());
  main_.reset();
  fresh.Show();
  ASSERT_TRUE(test::PumpUntil([&] { return IsWindowVisible(fresh.Handle()) != FALSE; }));
  ASSERT_TRUE(fresh.browser.Navigate(Site() + L"screenshot"));
  std::pair<HWND, HWND> capture{fresh.Handle(), nullptr};
  ASSERT_TRUE(test::PumpUntil([&] {
    capture.second = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOtherShown, reinterpret_cast<LPARAM>(&capture));
    return capture.second != nullptr;
  }));
  EXPECT_FALSE(IsWindowVisible(fresh.Handle())) << "the window steps aside";
  // Esc ends the capture without a picture; the window comes back.
  SendMessageW(capture.second, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(test::PumpUntil([&] { return IsWindowVisible(fresh.Handle()) != FALSE; }));
  EXPECT_FALSE(IsWindowVisible(capture.second));
}

}  // namespace omk
