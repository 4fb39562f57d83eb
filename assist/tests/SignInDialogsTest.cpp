// The sign-in and registration dialogs against a scripted server: what they
// send, what they do with each kind of reply, that they stay usable while a
// request waits, and the flows that lead from one dialog to the other.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assist/AssistFlows.h"
#include "assist/PageCalls.h"
#include "assist/tests/Pump.h"
#include "assist/uLogin.h"
#include "assist/uMain.h"
#include "assist/uRegister.h"
#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/ProbedRequest.h"
#include "platform/tests/win/TempFolder.h"
#include "platform/win/Handles.h"
#include "platform/win/WorkerThread.h"

namespace omk {

using test::BodyOf;
using test::LocalHttpServer;
using test::PumpUntil;

namespace {

// One message box the dialog would have shown, kept in order so that each case can compare the
// texts it expected.
struct Shown {
  std::wstring text, caption;
};

// Fixture with the user-interface thread attached and a local HTTP server whose replies each test
// scripts; dialogs record their messages here instead of showing boxes.
class SignInDialogsTest : public ::testing::Test {
 protected:
  ComInit com_;
  LocalHttpServer server_;
  std::vector<Shown> messages_;

  // Id of the thread timer set in SetUp and killed in TearDown.
  UINT_PTR ticker_ = 0;

  void SetUp() override {
    UiThread::Attach();
    ASSERT_TRUE(server_.Listening());
    // A steady message, so that a hook on the modal loops always gets its turn.
    ticker_ = SetTimer(nullptr, 0, 50, nullptr);
  }
  // The hook is cleared first, so that a test's hook, which captures the test's locals by
  // reference, cannot run once the test has returned.
  void TearDown() override {
    SetMessageHook(nullptr);
    KillTimer(nullptr, ticker_);
  }
  // Every dialog in these tests talks to the local server under the /assist/ path.
  std::wstring Host() const { return server_.Url("/assist/"); }

  // The message boxes a dialog would show.
  void Record(TAssistDialog& dialog) {
    // Replacing ShowMessage keeps a modal message box from blocking the test, and it lets the test
    // check both the text and the caption.
    dialog.ShowMessage = [this](const std::wstring& text, const std::wstring& caption) {
      messages_.push_back({text, caption});
    };
  }
};

// Shorthand for a complete successful HTTP reply that carries body.
std::string OkReply(const std::string& body) { return test::OkReplyBytes(body); }

}  // namespace

TEST_F(SignInDialogsTest, SignInOutcomes) {
  struct Case {
    const char* what;
    bool dead;
    std::string reply;
    bool signedIn;
    const wchar_t* token;
    std::vector<std::wstring> shown;
  };
  // Each reply is paired with its outcome. Only code 1 with a token signs in. A refusal's meg text
  // is shown, and its UTF-8 bytes must come back as the same character. A body that is not JSON,
  // or no server at all, fails without a message.
  const Case cases[] = {
      {"success", false, OkReply("{\"code\":1,\"token\":\"T-1\"}"), true, L"T-1", {}},
      {"refusal", false, OkReply("{\"code\":0,\"meg\":\"Wrong name & password \xC3\xA9\"}"), false, L"",
       {L"Wrong name & password \u00e9"}},
      {"not json", false, OkReply("<html>busy</html>"), false, L"", {}},
      {"dead server", true, "", false, L"", {}},
  };
  for (const Case& c : cases) {
    messages_.clear();
    if (!c.dead) server_.SetReply(c.reply);
    // A dead server is an address on a port nothing listens on, so the connection fails instead of
    // waiting.
    const std::wstring host =
        c.dead ? L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/assist/" : Host();
    // The server keeps requests across cases, so each live case is checked against the count taken
    // before it and must add exactly one.
    const size_t before = server_.Requests().size();
    TFrmLogin dialog(host);
    Record(dialog);
    bool stayedOpen = false, buttonBack = false;
    // OnShown runs inside Execute's modal loop, so everything a user would do happens while the
    // dialog really is modal.
    dialog.OnShown = [&](TAssistDialog&) {
      dialog.edtname.SetText(L"  J\u00f6rg");
      dialog.edtpwd.SetText(L"a b&c");
      dialog.btnloginClick();
      // The button is disabled as soon as the request starts, before any reply has been read.
      EXPECT_FALSE(dialog.btnlogin.Enabled()) << c.what;
      // Pumping lets the worker's end event reach the dialog; if no result comes within 15 s, the
      // test just goes on and the later checks fail.
      PumpUntil([&] { return !dialog.Waiting(); });
      // Only an accepted sign-in closes the dialog by itself; mrNone means it is still open, and
      // the test must close it so that Execute returns.
      stayedOpen = dialog.ModalResult == mrNone;
      buttonBack = dialog.btnlogin.Enabled();
      if (stayedOpen) dialog.Close();
    };
    dialog.Execute(nullptr);
    EXPECT_EQ(dialog.SignedIn, c.signedIn) << c.what;
    EXPECT_EQ(dialog.Token, c.token) << c.what;
    EXPECT_EQ(stayedOpen, !c.signedIn) << c.what;
    EXPECT_TRUE(buttonBack) << c.what;
    std::vector<std::wstring> shown;
    for (const Shown& m : messages_) shown.push_back(m.text);
    EXPECT_EQ(shown, c.shown) << c.what;
    if (!c.dead) {
      const auto requests = server_.Requests();
      ASSERT_EQ(requests.size(), before + 1) << c.what;
      // The fields are form-encoded as typed, with no trimming: the two leading blanks become
      // "++", ö becomes its UTF-8 percent escapes, the space in the password becomes "+" and the
      // "&" becomes "%26".
      EXPECT_EQ(BodyOf(requests.back()), "email_or_username=++J%C3%B6rg&password=a+b%26c") << c.what;
    }
  }
}

TEST_F(SignInDialogsTest, EmptyNameOrPasswordAsksAndSendsNothing) {
  server_.SetOkReply("{\"code\":1,\"token\":\"x\"}");
  // Each pair leaves the name or the password empty or made only of blanks; blanks count as empty
  // because the dialog trims before it checks.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"", L"pw"}, {L"name", L"   "}, {L" ", L""}};
  for (const auto& [name, password] : cases) {
    messages_.clear();
    TFrmLogin dialog(Host());
    Record(dialog);
    dialog.OnShown = [&](TAssistDialog&) {
      dialog.edtname.SetText(name);
      dialog.edtpwd.SetText(password);
      // Enter in the password box.
      SendMessageW(dialog.edtpwd.Handle(), WM_SETFOCUS, 0, 0);
      bool handled = false;
      // Setting handled to true shows that the dialog took Enter itself rather than passing it on.
      dialog.OnKeyDown(VK_RETURN, handled);
      EXPECT_TRUE(handled);
      dialog.Close();
    };
    dialog.Execute(nullptr);
    ASSERT_EQ(messages_.size(), 1u) << name;
    EXPECT_EQ(messages_[0].text, L"Please input your password and user name.");
    EXPECT_EQ(messages_[0].caption, L"Error");
  }
  // Checked once after all three cases: none of them reached the server.
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(SignInDialogsTest, DialogStaysUsableWhileTheServerNeverAnswers) {
  // This server has its own lifetime, held in a unique_ptr so it can be destroyed while the
  // dialog's workers are still waiting on it.
  auto silent = std::make_unique<LocalHttpServer>();
  // It accepts each request but never replies.
  silent->SetStallingReply("");
  TFrmLogin dialog(silent->Url("/assist/"));
  Record(dialog);
  dialog.OnShown = [&](TAssistDialog&) {
    dialog.edtname.SetText(L"me");
    dialog.edtpwd.SetText(L"pw");
    dialog.btnloginClick();
    ASSERT_TRUE(PumpUntil([&] { return silent->Requests().size() == 1; }));
    // Still waiting, the window answers and takes input.
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG makes the call fail if the window does not handle messages within a second;
    // a nonzero result shows that the waiting request leaves the UI thread free.
    EXPECT_NE(SendMessageTimeoutW(dialog.Handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0);
    dialog.edtname.SetText(L"me again");
    EXPECT_EQ(dialog.edtname.Text(), L"me again");
    // A second Enter replaces the waiting request.
    dialog.btnloginClick();
    ASSERT_TRUE(PumpUntil([&] { return silent->Requests().size() == 2; }));
    EXPECT_TRUE(dialog.Waiting());
    // Register closes the dialog while the request still waits, so Execute returns with
    // RegisterRequested set and no reply read.
    dialog.btnregisterClick();
  };
  dialog.Execute(nullptr);
  EXPECT_TRUE(dialog.RegisterRequested);
  EXPECT_FALSE(dialog.SignedIn);
  EXPECT_TRUE(messages_.empty());
  silent.reset();  // hangs up: the detached workers end and free themselves
  // Any messages left behind by the ending workers are handled here, before the fixture goes away.
  ProcessMessages();
}

TEST_F(SignInDialogsTest, RegistrationSignsInWithTheEmailAddress) {
  struct Case {
    const char* what;
    std::string signInReply;
    bool signedIn;
    std::vector<std::wstring> shown;
  };
  // The sign-in code may come as the string "1" as well as the number; both sign in.
  const Case cases[] = {
      {"signed in", OkReply("{\"code\":\"1\",\"token\":\"R-1\"}"), true, {}},
      {"sign-in refused", OkReply("{\"code\":0,\"meg\":\"Not yet active\"}"), false, {L"Not yet active"}},
  };
  for (const Case& c : cases) {
    messages_.clear();
    const size_t before = server_.Requests().size();
    // Two replies, served in order: first the registration is accepted, then comes the sign-in
    // that follows it.
    server_.QueueReplies({OkReply("{\"code\":1}"), c.signInReply});
    TFrmReg dialog(Host());
    Record(dialog);
    bool stayedOpen = false;
    dialog.OnShown = [&](TAssistDialog&) {
      dialog.edtemail.SetText(L"mail@x.org");
      dialog.edtname.SetText(L"Ann B");
      dialog.edtpwd.SetText(L"p w&\u00e9");
      dialog.btnregClick();
      // The first wait ends only once both requests have reached the server, so a gap in Waiting
      // between the two steps cannot end it; the second wait is for the last reply to be handled.
      PumpUntil([&] { return !dialog.Waiting() && server_.Requests().size() == before + 2; });
      PumpUntil([&] { return !dialog.Waiting(); });
      stayedOpen = dialog.ModalResult == mrNone;
      if (stayedOpen) dialog.Close();
    };
    dialog.Execute(nullptr);
    EXPECT_EQ(dialog.SignedIn, c.signedIn) << c.what;
    EXPECT_EQ(dialog.Token, c.signedIn ? L"R-1" : L"") << c.what;
    EXPECT_EQ(stayedOpen, !c.signedIn) << c.what;
    std::vector<std::wstring> shown;
    for (const Shown& m : messages_) shown.push_back(m.text);
    EXPECT_EQ(shown, c.shown) << c.what;
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), before + 2) << c.what;
    // Registration posts the name, the address and the password; the sign-in after it uses the
    // e-mail address as the name, with the same password and the same encoding.
    EXPECT_EQ(BodyOf(requests[before]), "username=Ann+B&email=mail%40x.org&password=p+w%26%C3%A9") << c.what;
    EXPECT_EQ(BodyOf(requests[before + 1]), "email_or_username=mail%40x.org&password=p+w%26%C3%A9") << c.what;
  }
}

// The client checks no field before registering: empty fields are posted as they are, and only the
// server's refusal is shown.
TEST_F(SignInDialogsTest, EmptyRegistrationIsSentAndItsRefusalShown) {
  server_.SetOkReply("{\"code\":0,\"meg\":\"Please enter a user name.\"}");
  TFrmReg dialog(Host());
  Record(dialog);
  dialog.OnShown = [&](TAssistDialog&) {
    dialog.btnregClick();
    PumpUntil([&] { return !dialog.Waiting(); });
    EXPECT_TRUE(dialog.btnreg.Enabled());
    dialog.Close();
  };
  dialog.Execute(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, L"Please enter a user name.");
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(BodyOf(server_.Requests()[0]), "username=&email=&password=");
}

// Every way the interface host can fail a sign-in or a sign-up: the dialog
// answers messages throughout, stays open and signed out with its button
// back, and tells the user only what a refusal says.
TEST_F(SignInDialogsTest, EveryWayTheServerFailsLeavesTheDialogOpenAndSignedOut) {
  // The bodies given to the misbehaving server for sign-in: a valid reply, a page that is not
  // JSON, and JSON whose token has the wrong type.
  const test::ReplyBodies signIn = {R"({"code":1,"token":"T-1"})", "<html>busy</html>",
                                    R"({"code":1,"token":{"value":"T-1"}})"};
  // For sign-up, the wrong-types body has code as an array and meg as a number.
  const test::ReplyBodies signUp = {R"({"code":1})", "<html>busy</html>", R"({"code":[1],"meg":7})"};
  for (const test::HostileCase& c : test::HostileCases()) {
    for (const bool registering : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (registering ? ", sign-up" : ", sign-in"));
      messages_.clear();
      // A fresh server for each case and dialog, so that its request count starts from zero.
      test::HostileServer server(c.kind, registering ? signUp : signIn);
      ASSERT_TRUE(server.Listening());
      // Only one of the two dialogs is created; the three functions hide which one, so the rest of
      // the loop treats both alike.
      std::unique_ptr<TFrmReg> reg;
      std::unique_ptr<TFrmLogin> login;
      TAssistDialog* dialog = nullptr;
      std::function<void()> send;
      std::function<bool()> waiting;
      std::function<bool()> buttonBack;
      if (registering) {
        reg = std::make_unique<TFrmReg>(server.Url("/assist/"));
        TFrmReg* r = reg.get();
        send = [r] {
          r->edtemail.SetText(L"mail@x.org");
          r->edtname.SetText(L"Ann B");
          r->edtpwd.SetText(L"pw");
          r->btnregClick();
        };
        waiting = [r] { return r->Waiting(); };
        buttonBack = [r] { return r->btnreg.Enabled(); };
        dialog = r;
      } else {
        login = std::make_unique<TFrmLogin>(server.Url("/assist/"));
        TFrmLogin* l = login.get();
        send = [l] {
          l->edtname.SetText(L"me");
          l->edtpwd.SetText(L"pw");
          l->btnloginClick();
        };
        waiting = [l] { return l->Waiting(); };
        buttonBack = [l] { return l->btnlogin.Enabled(); };
        dialog = l;
      }
      Record(*dialog);
      bool stayedOpen = false, enabled = false;
      dialog->OnShown = [&](TAssistDialog& shown) {
        // Runs send and then waits until the dialog is no longer waiting, with the dialog's window
        // handed over so it can be checked throughout.
        test::RunProbed(server, shown.Handle(), send, [&] { return !waiting(); });
        stayedOpen = shown.ModalResult == mrNone;
        enabled = buttonBack();
        if (stayedOpen) shown.Close();
      };
      dialog->Execute(nullptr);
      EXPECT_TRUE(stayedOpen);
      EXPECT_TRUE(enabled);
      const bool signedIn = registering ? reg->SignedIn : login->SignedIn;
      const std::wstring token = registering ? reg->Token : login->Token;
      EXPECT_FALSE(signedIn);
      EXPECT_EQ(token, L"");
      // Only a sign-up refused in its own words says so.
      const bool refusal = registering && c.kind == test::Misbehaviour::WrongTypes;
      EXPECT_EQ(messages_.size(), refusal ? 1u : 0u);
      // A sign-up that failed is not followed by a sign-in.
      EXPECT_LE(server.RequestCount(), 1u);
    }
  }
}

// The flows, with the real main window as the one that asked.
class SignInFlowsTest : public SignInDialogsTest {
 protected:
  // A temporary program folder, so the assist.ini the main window reads and writes lives there.
  TempFolder program_;
  std::unique_ptr<TfrmOrvelAidmateMain> main_;
  std::vector<std::wstring> opened_;

  void SetUp() override {
    SignInDialogsTest::SetUp();
    TAidmateSetup setup;
    setup.ProgramFolder = program_.Path();
    setup.InterfaceHost = Host();
    setup.Site = server_.Url("/ask/");
    main_ = std::make_unique<TfrmOrvelAidmateMain>(setup);
    // Navigations are recorded and then cancelled, so the main window loads nothing and the test
    // still sees what it would have opened.
    main_->browser.OnBeforeNavigate = [this](const std::wstring& url, bool& cancel) {
      opened_.push_back(url);
      cancel = true;
    };
  }
  void TearDown() override {
    SignInDialogsTest::TearDown();
    main_.reset();
  }
};

TEST_F(SignInFlowsTest, RegisterThenLoginShowsTheSameSignInDialogAgain) {
  int step = 0;
  TFrmLogin* first = nullptr;
  // The flow runs nested modal loops, so the test acts from a message hook called while they run;
  // step makes each action happen once and in order.
  SetMessageHook([&](const MSG&) {
    TFrmLogin* login = CurrentLoginDialog();
    TFrmReg* reg = CurrentRegisterDialog();
    // Step 0: type a name, so that it can later be seen whether the same dialog comes back with
    // its text, then ask for registration.
    if (step == 0 && login && login->IsModal()) {
      first = login;
      login->edtname.SetText(L"keep me");
      step = 1;
      login->btnregisterClick();
    } else if (step == 1 && reg && reg->IsModal()) {
      step = 2;
      reg->btnloginClick();
    } else if (step == 2 && login && login->IsModal() && IsWindowVisible(login->Handle())) {
      EXPECT_EQ(login, first);
      EXPECT_EQ(login->edtname.Text(), L"keep me");
      // Shown resets the request flags, so the Register request from the first showing does not
      // carry over into the second.
      EXPECT_FALSE(login->RegisterRequested) << "each showing starts afresh";
      step = 3;
      login->btnpwdClick();
    }
  });
  // Returns once the last dialog of the flow has closed.
  main_->SignInFlow();
  SetMessageHook(nullptr);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(CurrentLoginDialog(), nullptr);
  EXPECT_EQ(CurrentRegisterDialog(), nullptr);
  // "Forgot your password?" opened the recovery page in the main window.
  ASSERT_TRUE(PumpUntil([&] { return !opened_.empty(); }));
  // The recovery address is the site followed by index.php?to=forgot.
  EXPECT_EQ(opened_.back(), server_.Url("/ask/") + L"index.php?to=forgot");
}

TEST_F(SignInFlowsTest, RegistrationFlowHandsTheTokenToTheMainWindowAndItsPage) {
  // A page that reports a new-topic address on the site and records every script run in it.
  class Page : public TPageDocument {
   public:
    std::wstring site;
    std::vector<std::wstring> scripts;
    std::wstring Address() const override { return site + L"new-topic"; }
    bool RunScript(const std::wstring& s) override {
      scripts.push_back(s);
      return true;
    }
  } page;
  page.site = server_.Url("/ask/");
  main_->Document = &page;
  // The registration reply first, then the sign-in reply carrying the token NEW.
  server_.QueueReplies({OkReply("{\"code\":1}"), OkReply("{\"code\":1,\"token\":\"NEW\"}")});
  bool typed = false;
  SetMessageHook([&](const MSG&) {
    TFrmReg* reg = CurrentRegisterDialog();
    // typed makes the form be filled only once, although the hook keeps running while the dialog
    // waits.
    if (!typed && reg && reg->IsModal()) {
      typed = true;
      Record(*reg);
      reg->edtemail.SetText(L"a@b.org");
      reg->edtname.SetText(L"ab");
      reg->edtpwd.SetText(L"secret1");
      reg->btnregClick();
    }
  });
  main_->RegisterFlow();
  SetMessageHook(nullptr);
  EXPECT_EQ(main_->Token(), L"NEW");
  // The page learns the token through exactly one softwareClient call.
  EXPECT_EQ(page.scripts, std::vector<std::wstring>{L"softwareClient(\"NEW\")"});
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(CurrentRegisterDialog(), nullptr);
}

}  // namespace omk
