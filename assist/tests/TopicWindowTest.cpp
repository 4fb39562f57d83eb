// The topic window with the real browser control: its rules driven by real
// navigations, the page call when a document completes, and its sign-in
// flow's "Forgot your password?" opening the recovery page in the topic
// window, not in the main window.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assist/AssistFlows.h"
#include "assist/PageCalls.h"
#include "assist/tests/Pump.h"
#include "assist/uLogin.h"
#include "assist/uMain.h"
#include "assist/uSubWin.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/tests/win/TempFolder.h"
#include "platform/win/Handles.h"
#include "platform/win/WorkerThread.h"

namespace omk {
namespace {

// A page document that answers a fixed address and records each script run in it.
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

// Fixture with a main window and a topic window built from it; both windows' navigations are
// recorded, and the topic window still applies its own rules before every navigation is cancelled.
class TopicWindowTest : public ::testing::Test {
 protected:
  ComInit com_;
  TempFolder program_;
  test::LocalHttpServer server_;
  std::unique_ptr<TfrmOrvelAidmateMain> main_;
  std::unique_ptr<TFrmSubWeb> topic_;
  std::vector<std::wstring> mainSeen_, topicSeen_, actions_;
  UINT_PTR ticker_ = 0;

  std::wstring Site() const { return server_.Url("/ask/"); }

  void SetUp() override {
    UiThread::Attach();
    ASSERT_TRUE(server_.Listening());
    // A steady timer message, so that message hooks get their turn inside modal loops.
    ticker_ = SetTimer(nullptr, 0, 50, nullptr);
    TAidmateSetup setup;
    setup.ProgramFolder = program_.Path();
    setup.InterfaceHost = server_.Url("/assist/");
    setup.Site = Site();
    main_ = std::make_unique<TfrmOrvelAidmateMain>(setup);
    main_->browser.OnBeforeNavigate = [this](const std::wstring& url, bool& cancel) {
      mainSeen_.push_back(url);
      cancel = true;
    };
    topic_ = std::make_unique<TFrmSubWeb>(*main_);
    ASSERT_TRUE(topic_->browser.Created());
    // The topic window's own handler is kept, so the wrapper below still runs its rules.
    auto rules = topic_->browser.OnBeforeNavigate;
    topic_->browser.OnBeforeNavigate = [this, rules](const std::wstring& url, bool& cancel) {
      topicSeen_.push_back(url);
      rules(url, cancel);
      cancel = true;  // nothing is asked of the server
    };
    // The flows are replaced by recorders, so each rule can be checked by the action it picks.
    topic_->SignInFlow = [this] { actions_.push_back(L"signin"); };
    topic_->RegisterFlow = [this] { actions_.push_back(L"register"); };
    topic_->OpenOutside = [this](const std::wstring& url) { actions_.push_back(L"outside " + url); };
  }
  // The hook is cleared first, and the topic window, built from the main window, is destroyed
  // before it.
  void TearDown() override {
    SetMessageHook(nullptr);
    KillTimer(nullptr, ticker_);
    topic_.reset();
    main_.reset();
  }
};

}  // namespace

TEST_F(TopicWindowTest, ShownWithItsAddressAndItsRulesInOrder) {
  topic_->Address = Site() + L"topic/5";
  topic_->Show();
  // The first navigation seen is the address set before Show.
  ASSERT_TRUE(test::PumpUntil([&] { return !topicSeen_.empty(); }));
  EXPECT_EQ(topicSeen_[0], Site() + L"topic/5");

  struct Case {
    std::wstring url;
    std::vector<std::wstring> actions;
  };
  const std::wstring ad = L"http://www.googleadservices.com/pagead/aclk?signin";
  // Each address leads to one action. An advertising click goes outside even though it contains
  // signin. signup?signin picks register over sign-in. A plain topic address picks nothing.
  const Case cases[] = {
      {ad, {L"outside " + ad}},
      {Site() + L"signup?signin", {L"register"}},
      {Site() + L"signin", {L"signin"}},
      {Site() + L"topic/6", {}},
  };
  for (const Case& c : cases) {
    actions_.clear();
    const size_t before = topicSeen_.size();
    ASSERT_TRUE(topic_->browser.Navigate(c.url));
    // The handler records each navigation even though it cancels it, so the count always grows.
    ASSERT_TRUE(test::PumpUntil([&] { return topicSeen_.size() > before; })) << c.url;
    EXPECT_EQ(actions_, c.actions) << c.url;
  }
  EXPECT_TRUE(mainSeen_.empty());

  // Topic editing goes to the main window, and the topic window closes.
  const std::wstring edit = Site() + L"index.php?to=modify_topic&id=5";
  // Editing a topic is handed to the main window, and the topic window hides.
  ASSERT_TRUE(topic_->browser.Navigate(edit));
  ASSERT_TRUE(test::PumpUntil([&] { return !mainSeen_.empty(); }));
  EXPECT_EQ(mainSeen_[0], edit);
  EXPECT_FALSE(IsWindowVisible(topic_->Handle()));

  RecordingDocument document;
  document.address = Site() + L"topic/5";
  topic_->Document = &document;
  // Only a completed page on the site gets the call, and it is made with no token; the other
  // address gets nothing.
  topic_->DocumentComplete(document.address);
  document.address = L"http://elsewhere.example/";
  topic_->DocumentComplete(document.address);
  EXPECT_EQ(document.scripts, std::vector<std::wstring>{L"softwareClient()"});
}

TEST_F(TopicWindowTest, ForgottenPasswordOpensInTheTopicWindow) {
  topic_->Show();
  bool asked = false;
  SetMessageHook([&](const MSG&) {
    TFrmLogin* login = CurrentLoginDialog();
    if (!asked && login && login->IsModal()) {
      asked = true;
      // The sign-in dialog opened from the topic window is owned by it.
      EXPECT_EQ(GetWindow(login->Handle(), GW_OWNER), topic_->Handle());
      login->btnpwdClick();
    }
  });
  TopicSignInFlow(*main_, *topic_);
  SetMessageHook(nullptr);
  EXPECT_TRUE(asked);
  // The recovery page opens after the flow has returned, so the test pumps until the topic browser
  // sees it.
  ASSERT_TRUE(test::PumpUntil([&] { return !topicSeen_.empty(); }));
  EXPECT_EQ(topicSeen_.back(), Site() + L"index.php?to=forgot");
  EXPECT_TRUE(mainSeen_.empty());
  EXPECT_EQ(CurrentLoginDialog(), nullptr);
}

}  // namespace omk
