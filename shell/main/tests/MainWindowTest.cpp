// The main window under Wine: real windows driven by real messages, the
// repair engine's real notices, the system's real restart question.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "controls/tests/TestForm.h"
#include "controls/Picture.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/CompanionPicture.h"
#include "shell/main/uAsk.h"
#include "shell/main/uHome.h"
#include "shell/main/uMain.h"
#include "shell/main/uProblem.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/AskTask.h"
#include "shell/win/Language.h"
#include "shell/win/Startup.h"
#include "shell/win/TaskScheduler1.h"

namespace omk {
namespace {

using namespace omk::test;

// Records the addresses the program would open instead of opening them.
class OpenedAddresses {
 public:
  // Replaces the shell open call for as long as this object lives. Each open is recorded as the
  // file alone, or as the file, a space and the parameters, and is reported as a success, so
  // nothing is really opened. For example, file L"a" with parameters L"b" is recorded as L"a b".
  OpenedAddresses() {
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring& parameters) {
      opened.push_back(parameters.empty() ? file : file + L" " + parameters);
      return true;
    });
  }
  // An empty callback takes the hook out, so later tests open addresses through the normal path
  // again.
  ~OpenedAddresses() { SetShellOpenCallForTest({}); }
  std::vector<std::wstring> opened;
};

// Each test gets a fresh install staged by install_ and a shown main window built from it. The
// window is destroyed and the language file cleared after every test, so a language chosen in one
// test does not carry into the next.
class MainWindow : public testing::Test {
 protected:
  // Members are built in declaration order, so COM is initialised before install_ and main_ and is
  // released only after both are gone.
  ComInit com_;  // the Task Scheduler is reached through COM, as in the program
  void SetUp() override {
    // Show runs the window's start-up path, which the tests below rely on; some of them check its
    // effects, such as notices and removing the post-reboot task.
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->Show();
  }
  // The window is destroyed first; then the active language goes back to the default for the next
  // test.
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
  }
  // Walks the engine's issues in catalogue order and returns the first whose FixType matches. It
  // returns nullptr when none does, which is why callers assert on the result.
  TFixObject* IssueOfType(TIssueType type) {
    for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i)
      if (main_->FixHelper()->IssueAt(i)->FixType == type) return main_->FixHelper()->IssueAt(i);
    return nullptr;
  }
  // Page gives nullptr for a page not created yet (see the home-page test), so these accessors may
  // only be used once the page has been shown.
  TFrmHome& Home() { return *static_cast<TFrmHome*>(main_->Page(pgHomeNo)); }
  TFrmProblem& Problem() { return *static_cast<TFrmProblem*>(main_->Page(pgProblemNo)); }
  TFrmAsk& Ask() { return *static_cast<TFrmAsk*>(main_->Page(pgAskNo)); }
  // Finds the home row whose Data is the issue and scrolls it into view so its rectangle is on
  // screen. It then clicks the rectangle's centre with real mouse messages. For example, a row at
  // (10,20)-(110,80) is clicked at (60,50). A missing row is a non-fatal failure.
  void ClickTile(TFixObject* issue) {
    TQuelListView& lv = Home().lv;
    for (int i = 0; i < lv.Count(); ++i) {
      if (lv.Item(i).Data != issue) continue;
      lv.ScrollIntoView(i);
      RECT r = lv.ItemRect(i);
      ClickAt(lv.Handle(), At((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      return;
    }
    ADD_FAILURE() << "no tile for the issue";
  }
  // The click goes to the parent's window, at the button's centre as given by CentreOf.
  static void ClickButton(TQuelButton& b) { ClickAt(b.Parent()->Handle(), CentreOf(b)); }
  // The repair engine's notices, as its worker sends them.
  void Notify(TFixObject* issue, WPARAM what) {
    // SendMessageW runs the main window's handler before returning, so a page change is visible to
    // the very next check. The kind of notice travels in wParam and the issue's Index in lParam.
    SendMessageW(main_->FixHelper()->NotifyWindow(), WM_FIXNOTIFY, what, issue->Index);
  }
  test::TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
};

// The layout numbers fit together: a 3-pixel margin on each side (3 + 869 + 3 = 875), and the
// panel ends at 70 + 459 = 529, leaving 21 pixels below it in the 550-pixel client area.
TEST_F(MainWindow, StartsOnTheHomePageWithItsControlsInPlace) {
  EXPECT_EQ(FindWindowW(L"TFrmOMKMain", nullptr), main_->Handle());
  EXPECT_EQ(main_->VisiblePage(), pgHomeNo);
  EXPECT_EQ(main_->Page(pgProblemNo), nullptr) << "pages are created on first use";
  RECT client{};
  GetClientRect(main_->Handle(), &client);
  EXPECT_EQ(client.right, 875);
  EXPECT_EQ(client.bottom, 550);
  RECT work{};
  GetWindowRect(main_->pnlwork.Handle(), &work);
  // With two points, MapWindowPoints converts both corners of the panel's screen rectangle into
  // the main window's client coordinates.
  MapWindowPoints(nullptr, main_->Handle(), reinterpret_cast<POINT*>(&work), 2);
  EXPECT_EQ(work.left, 3);
  EXPECT_EQ(work.top, 70);
  EXPECT_EQ(work.right - work.left, 869);
  EXPECT_EQ(work.bottom - work.top, 459);
  EXPECT_EQ(main_->lblver.Caption(), L"Current Version: " + main_->VersionText);
  EXPECT_EQ(main_->LanguageName, L"English");
  EXPECT_EQ(main_->DataFolder, install_.DataFolder());
}

// There is exactly one tile per engine issue, in the same order. Each caption comes from the
// PCIssues section, with the issue's default title when no translation exists.
TEST_F(MainWindow, HomeListsEveryIssueInCatalogueOrderWithTranslatedTitles) {
  TQuelListView& lv = Home().lv;
  ASSERT_EQ(lv.Count(), 18);
  ASSERT_EQ(main_->FixHelper()->IssueCount(), 18);
  for (int i = 0; i < 18; ++i) {
    TFixObject* issue = main_->FixHelper()->IssueAt(i);
    EXPECT_EQ(lv.Item(i).Data, issue);
    EXPECT_EQ(lv.Item(i).Caption, Translate(L"PCIssues", issue->TranTitle, issue->DefTitle));
    EXPECT_FALSE(lv.Item(i).Caption.empty());
  }
}

TEST_F(MainWindow, TileBackAndQuestionPageButtonsMoveBetweenPages) {
  TFixObject* issue = IssueOfType(itDNSError);
  ASSERT_TRUE(issue);
  ClickTile(issue);
  ASSERT_EQ(main_->VisiblePage(), pgProblemNo);
  EXPECT_EQ(main_->CurrentIssue, issue);
  EXPECT_EQ(Problem().lbltitle.Caption(), Translate(L"PCIssues", issue->TranTitle, issue->DefTitle));
  EXPECT_FALSE(Problem().lbldesc.Caption().empty());
  ClickButton(Problem().btnback);
  EXPECT_EQ(main_->VisiblePage(), pgHomeNo);

  // SwitchPage is called directly to reach the question page without running a repair.
  main_->SwitchPage(pgAskNo);
  ClickButton(Ask().btnyes);
  EXPECT_EQ(main_->VisiblePage(), pgCompleteNo);
  main_->SwitchPage(pgAskNo);
  ClickButton(Ask().btnback);
  EXPECT_EQ(main_->VisiblePage(), pgHomeNo);
  main_->SwitchPage(42);
  EXPECT_EQ(main_->VisiblePage(), -1) << "a number outside the pages hides them all";
}

// Takes the first issue with three frames and the first with one. A three-frame strip is cut into
// equal thirds, so a 600-pixel strip gives 200-pixel frames, and clicking the third thumbnail
// shows columns 400 to 599.
TEST_F(MainWindow, ThumbnailsShowTheFramesOfTheScreenshotStrip) {
  TFixObject* three = nullptr;
  TFixObject* one = nullptr;
  for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i) {
    TFixObject* issue = main_->FixHelper()->IssueAt(i);
    if (issue->ImageCount == 3 && !three) three = issue;
    if (issue->ImageCount == 1 && !one) one = issue;
  }
  ASSERT_TRUE(three && one);
  ASSERT_FALSE(three->ImageFile.empty()) << "the issue pictures are staged";
  ClickTile(three);
  TFrmProblem& page = Problem();
  ASSERT_EQ(page.lv.Count(), 3);
  EXPECT_EQ(page.il1.Count(), 3);
  EXPECT_FALSE(page.lv.ScrollBarVisible()) << "one row of thumbnails fits the list";
  ASSERT_EQ(page.ShotFrames.size(), 3u);
  const Bitmap32 strip = LoadPicture(three->ImageFile);
  EXPECT_EQ(page.imgshot.Picture(), SliceFrame(strip, 3, 0));
  RECT r = page.lv.ItemRect(2);
  ClickAt(page.lv.Handle(), At((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ASSERT_EQ(page.imgshot.Picture().Width(), strip.Width() / 3);
  EXPECT_EQ(page.imgshot.Picture(), SliceFrame(strip, 3, 2)) << "the right third of the strip";

  ClickButton(page.btnback);
  ClickTile(one);
  ASSERT_EQ(page.lv.Count(), 1);
  // With a single frame, clicking its thumbnail must leave the picture unchanged, so the shown
  // bitmap is copied before the click.
  const Bitmap32 shown = page.imgshot.Picture();
  r = page.lv.ItemRect(0);
  ClickAt(page.lv.Handle(), At((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  EXPECT_EQ(page.imgshot.Picture(), shown);
}

// Escape is posted from OnShown so it arrives once the box's modal loop is running. The caption is
// read before the box closes.
TEST_F(MainWindow, DecliningTheConfirmationStartsNothing) {
  TFixObject* issue = IssueOfType(itICONError);
  ASSERT_TRUE(issue);
  ClickTile(issue);
  std::wstring asked;
  main_->msgdlg.OnShown = [&](TForm& box) {
    asked = box.Caption();
    PostMessageW(box.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  };
  // This click returns only after the posted Escape has closed the confirmation box.
  ClickButton(Problem().btnfix);
  EXPECT_EQ(asked, L"Confirm");
  EXPECT_EQ(main_->VisiblePage(), pgProblemNo);
  EXPECT_EQ(issue->WorkThread, nullptr) << "no repair thread was started";
}

TEST_F(MainWindow, SpeedRepairWithoutTheSiblingProductOffersTheDownloadAndRepairsNothing) {
  OpenedAddresses addresses;
  TFixObject* issue = IssueOfType(itSpeedSlow);
  ASSERT_TRUE(issue);
  main_->CurrentIssue = issue;
  // ConfirmAndFix runs twice: Enter accepts and Escape declines. Only one address is expected, so
  // only the accepted pass opens the download page, and neither pass starts a repair thread.
  for (int answer : {VK_RETURN, VK_ESCAPE}) {  // Enter chooses Yes, Escape does not
    // The hook captures answer by reference and is replaced before each call, so it posts the key
    // of the current pass.
    main_->msgdlg.OnShown = [&](TForm& box) { PostMessageW(box.Handle(), WM_KEYDOWN, answer, 0); };
    main_->ConfirmAndFix();
  }
  ASSERT_EQ(addresses.opened.size(), 1u);
  EXPECT_NE(addresses.opened[0].find(L"/download.html"), std::wstring::npos);
  EXPECT_EQ(issue->WorkThread, nullptr);
}

// A repair that ends right after it begins leaves the fix page up and arms tmrdelay with what
// remains of three seconds, so the interval must lie in (0, 3000]. Calling Tick fires the timer
// without waiting.
TEST_F(MainWindow, AShortRepairKeepsTheFixPageForTheRestOfThreeSeconds) {
  TFixObject* issue = IssueOfType(itDNSError);
  main_->CurrentIssue = issue;
  Notify(issue, kFixBegun);
  ASSERT_EQ(main_->VisiblePage(), pgFixNo);
  Notify(issue, kFixEnded);
  EXPECT_EQ(main_->VisiblePage(), pgFixNo) << "held on the fix page";
  ASSERT_TRUE(main_->tmrdelay.Enabled());
  EXPECT_GT(main_->tmrdelay.Interval(), 0u);
  EXPECT_LE(main_->tmrdelay.Interval(), 3000u);
  EXPECT_EQ(main_->FinishedIssue, issue);
  main_->tmrdelay.Tick();
  EXPECT_FALSE(main_->tmrdelay.Enabled());
  EXPECT_EQ(main_->VisiblePage(), pgAskNo);
  EXPECT_EQ(Ask().PageIssue, issue);
}

TEST_F(MainWindow, ALongRepairGoesToTheQuestionAtOnce) {
  TFixObject* issue = IssueOfType(itDNSError);
  main_->CurrentIssue = issue;
  Notify(issue, kFixBegun);
  // Moving the start back 5000 ms makes the repair count as longer than three seconds. The end
  // notice then goes straight to the question page and never arms the timer.
  main_->FixStartTick -= 5000;  // as if the repair had taken five seconds
  Notify(issue, kFixEnded);
  EXPECT_FALSE(main_->tmrdelay.Enabled());
  EXPECT_EQ(main_->VisiblePage(), pgAskNo);
}

// Per recheck result: Absent shows the fixed line, Present shows the stored detail after its
// prefix, and Unknown hides the line.
TEST_F(MainWindow, TheQuestionComesAfterWhatTheCheckFound) {
  const struct {
    DetectState state;
    const wchar_t* caption;  // nullptr: no line
  } cases[] = {
      {DetectState::Absent, L"Checked: fixed"},
      {DetectState::Present, L"Still present: DisableTaskMgr is 1 under HKLM."},
      {DetectState::Unknown, nullptr},
  };
  TFixObject* issue = IssueOfType(itDNSError);
  for (const auto& c : cases) {
    SCOPED_TRACE(DetectStateName(c.state));
    // Each case starts from the home page, as a fresh repair would.
    main_->SwitchPage(pgHomeNo);
    main_->CurrentIssue = issue;
    Notify(issue, kFixBegun);
    main_->FixStartTick -= 5000;
    // The result is set between the begun and ended notices, so the end handler reads it.
    issue->Recheck = {c.state, L"DisableTaskMgr is 1 under HKLM."};
    Notify(issue, kFixEnded);
    ASSERT_EQ(main_->VisiblePage(), pgAskNo);
    EXPECT_EQ(Ask().lblcheck.Visible(), c.caption != nullptr);
    if (c.caption) EXPECT_EQ(Ask().lblcheck.Caption(), c.caption);
  }
}

// Answers the system's message box with the caption given through its real
// window, from another thread while the user-interface thread waits in it.
std::thread AnswerSystemBox(const wchar_t* caption, int button, std::atomic<bool>& answered) {
  // Polls up to 3000 times, 10 ms apart (about 30 seconds), for a standard dialog-class window
  // with the caption, then posts a click of the given button. answered is captured by reference,
  // so the caller must keep it alive until the thread is joined.
  return std::thread([caption, button, &answered] {
    for (int i = 0; i < 3000 && !answered; ++i) {
      if (HWND box = FindWindowW(L"#32770", caption)) {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        answered = true;
        return;
      }
      Sleep(10);
    }
  });
}

// Either answer must leave the task in place. Yes calls Restart and leaves the fix page; No moves
// on to the question page.
TEST_F(MainWindow, RestartQuestionLeavesThePostRebootTaskEitherWay) {
  // This program runs under Wine's Windows 7 (WINDOWS_VERSION in its
  // CMakeLists.txt): the task is a Task Scheduler 1.0 work item.
  ASSERT_FALSE(IsWindows10OrLater());
  TFixObject* issue = IssueOfType(itTaskMgrDisabled);
  ASSERT_TRUE(issue);
  bool restarted = false;
  main_->Restart = [&] {
    restarted = true;
    return true;
  };
  for (int button : {IDNO, IDYES}) {
    // Any task left by an earlier pass is removed, so the check below sees only this pass's task.
    RemoveAskTask();
    issue->NeedReboot = true;
    main_->CurrentIssue = issue;
    main_->SwitchPage(pgProblemNo);
    Notify(issue, kFixBegun);
    main_->FixStartTick -= 5000;
    std::atomic<bool> answered{false};
    // The answering thread starts before the end notice, because Notify blocks inside the modal
    // box until it is answered.
    std::thread answer = AnswerSystemBox(L"confirm", button, answered);
    Notify(issue, kFixEnded);
    // Joining before the checks also keeps answered alive for as long as the thread uses it.
    answer.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(FindJob(L"Orvel Mendkit Task.job")) << "task missing after answer " << button;
    if (button == IDNO) {
      EXPECT_EQ(main_->VisiblePage(), pgAskNo);
      EXPECT_FALSE(restarted);
    } else {
      EXPECT_TRUE(restarted);
      EXPECT_EQ(main_->VisiblePage(), pgFixNo) << "the restart leaves the page as it is";
    }
  }
  // The next start removes the task, just after its window has shown.
  main_.reset();
  // Destroying the window and running SetUp again starts the program anew over the same install.
  // PumpUntil keeps processing messages until the job has gone.
  SetUp();
  EXPECT_TRUE(PumpUntil([] { return !FindJob(L"Orvel Mendkit Task.job"); }));
}

// With Yes and a restart that succeeds after the held finish, Tip.ini and Config.ini are written,
// and then WM_QUIT is posted.
TEST_F(MainWindow, RestartAfterTheHeldFinishSavesBeforeTheProcessEnds) {
  TFixObject* issue = IssueOfType(itTaskMgrDisabled);
  ASSERT_TRUE(issue);
  issue->NeedReboot = true;
  main_->CurrentIssue = issue;
  main_->SystemQuestion = [](HWND, const std::wstring&, const std::wstring&) { return IDYES; };
  main_->Restart = [] { return true; };
  // The question is added so that the saved Tip.ini shows the write happened.
  main_->Questions->AddQuestion(L"Posted before the restart", 91);
  Notify(issue, kFixBegun);
  // FixStartTick is left alone here, so the finish is held and tmrdelay has to fire before
  // anything is asked.
  Notify(issue, kFixEnded);
  ASSERT_TRUE(main_->tmrdelay.Enabled());
  main_->tmrdelay.Tick();
  EXPECT_NE(install_.DataText(L"Tip.ini").find(L"Posted before the restart"), std::wstring::npos);
  EXPECT_NE(install_.DataText(L"Config.ini").find(L"Lang=English"), std::wstring::npos);
  // ... and the program's message loop is told to end.
  MSG quit;
  // PM_REMOVE takes the quit message off this thread's queue, so it does not stay there for later
  // tests.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  RemoveAskTask();
}

// A restart that does not happen leaves the spinning fix page for the
// question; a repair that changed nothing says so and asks nothing.
TEST_F(MainWindow, TheQuestionPageFollowsARestartThatDoesNotHappenOrARepairThatChangedNothing) {
  TFixObject* issue = IssueOfType(itTaskMgrDisabled);
  ASSERT_TRUE(issue);
  struct Case {
    const char* name;
    bool changedNothing, restartAccepted, sessionCancelled;
    int questions, notices, restarts, page;
  } cases[] = {
      {"the restart call fails", false, false, false, 1, 0, 1, pgAskNo},
      {"the user cancels the shutdown", false, true, true, 1, 0, 1, pgAskNo},
      {"the restart goes ahead", false, true, false, 1, 0, 1, pgFixNo},
      {"nothing was changed", true, true, false, 0, 1, 0, pgAskNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters are reset for each case. The hooks capture them and c by reference, so they
    // count only the current case.
    int questions = 0, notices = 0, restarts = 0;
    main_->SystemQuestion = [&](HWND, const std::wstring&, const std::wstring&) {
      ++questions;
      return IDYES;
    };
    main_->SystemNotice = [&](HWND, const std::wstring& text, const std::wstring&) {
      ++notices;
      EXPECT_FALSE(text.empty());
    };
    main_->Restart = [&] {
      ++restarts;
      return c.restartAccepted;
    };
    issue->NeedReboot = true;
    main_->CurrentIssue = issue;
    main_->SwitchPage(pgProblemNo);
    Notify(issue, kFixBegun);
    issue->ChangedNothing = c.changedNothing;  // as the repair's routine leaves it
    main_->FixStartTick -= 5000;
    Notify(issue, kFixEnded);
    // When the shutdown is cancelled, the window waits on the fix page. The query followed by
    // WM_ENDSESSION with FALSE is the order in which a cancelled session end arrives, and it moves
    // the window to the question page.
    if (c.sessionCancelled) {
      ASSERT_EQ(main_->VisiblePage(), pgFixNo) << "waits for Windows while the restart is under way";
      SendMessageW(main_->Handle(), WM_QUERYENDSESSION, 0, 0);
      SendMessageW(main_->Handle(), WM_ENDSESSION, FALSE, 0);
    }
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(restarts, c.restarts);
    EXPECT_EQ(main_->VisiblePage(), c.page);
    // Cleared so the next case, and later tests, start with the flag off.
    issue->ChangedNothing = false;
  }
  RemoveAskTask();
}

// Refuses the engine's notification window on this thread while it lives.
class RefusedNotifyWindow {
 public:
  // Hooks only this thread. Returning nonzero from HCBT_CREATEWND stops that window from being
  // created, so creating the engine's window fails.
  RefusedNotifyWindow() { hook_ = SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId()); }
  ~RefusedNotifyWindow() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  bool Set() const { return hook_ != nullptr; }

 private:
  static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
      const wchar_t* name = create->lpcs->lpszClass;
      // A class may be given as an atom rather than a string. IS_INTRESOURCE keeps wcscmp from
      // reading such a value as a pointer.
      if (!IS_INTRESOURCE(name) && wcscmp(name, L"TPCFixer") == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_ = nullptr;
};

// The hook is alive only while the window is constructed, so only the engine's window creation
// fails. Show must then report CreateError in exactly one notice.
TEST_F(MainWindow, AnEngineThatCouldNotStartIsShownToTheUser) {
  main_.reset();
  {
    RefusedNotifyWindow refused;
    ASSERT_TRUE(refused.Set());
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
  }
  ASSERT_FALSE(main_->FixHelper()->CreateError().empty());
  std::vector<std::wstring> notices;
  main_->SystemNotice = [&](HWND, const std::wstring& text, const std::wstring&) { notices.push_back(text); };
  main_->Show();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(main_->FixHelper()->CreateError()), std::wstring::npos) << notices[0];

  // A window that started normally says nothing.
  main_.reset();
  main_ = std::make_unique<TFrmOMKMain>(install_.Start());
  notices.clear();
  main_->SystemNotice = [&](HWND, const std::wstring& text, const std::wstring&) { notices.push_back(text); };
  main_->Show();
  EXPECT_TRUE(notices.empty());
}

TEST_F(MainWindow, F1OnAnyPageOpensTheHelpAddress) {
  OpenedAddresses addresses;
  for (int page : {pgHomeNo, pgAskNo}) {
    main_->SwitchPage(page);
    // F1 is posted to the page's own window, and ProcessMessages dispatches it.
    PostMessageW(main_->Page(page)->Handle(), WM_KEYDOWN, VK_F1, 0);
    ProcessMessages();
  }
  ASSERT_EQ(addresses.opened.size(), 2u);
  for (const std::wstring& opened : addresses.opened) {
    EXPECT_NE(opened.find(L"/PCE/Help/mendkit/"), std::wstring::npos) << opened;
    EXPECT_EQ(opened.find(L"http://"), std::wstring::npos) << "written without a scheme";
  }
}

// N1 and N2 are listed among the items at their places in the menu. pmCheckMsg flips
// Config.get_news together with its check mark. The language submenu holds one item per language,
// plus TranslateTo at the end, and exactly one item is checked.
TEST_F(MainWindow, SystemMenuItemsAndCheckMarks) {
  TMenuItem& items = main_->pmsys.Items;
  std::vector<std::wstring> names;
  for (auto& item : items.Items()) names.push_back(item->Name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"pmHelp", L"pmforum", L"pmHome", L"pmContact", L"N1", L"pmCheckVer",
                                               L"pmCheckMsg", L"N2", L"pmLang", L"pmUndo", L"pmAbout"}));
  TMenuItem* news = items.Find(L"pmCheckMsg");
  ASSERT_TRUE(news);
  const bool before = main_->Config.get_news;
  EXPECT_EQ(news->Checked, before);
  news->Click();
  EXPECT_EQ(main_->Config.get_news, !before);
  EXPECT_EQ(news->Checked, !before);
  news->Click();
  EXPECT_EQ(main_->Config.get_news, before) << "twice leaves the setting as it was";
  EXPECT_EQ(news->Checked, before);

  TMenuItem* languages = items.Find(L"pmLang");
  ASSERT_TRUE(languages);
  ASSERT_EQ(languages->Items().size(), main_->LanguageNames.size() + 1);
  int marked = 0;
  for (auto& item : languages->Items()) marked += item->Checked ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(languages->Items().back()->Name, L"TranslateTo");
}

TEST_F(MainWindow, LanguageChangeReachesTheVisibleProblemPage) {
  TFixObject* issue = IssueOfType(itDNSError);
  ClickTile(issue);
  const std::wstring english = Problem().lbltitle.Caption();
  const std::wstring englishBack = Problem().btnback.Caption();
  TMenuItem* german = main_->pmsys.Items.Find(L"pmLang")->Find(L"German");
  ASSERT_TRUE(german);
  german->Click();
  // After this, the shown problem page must carry the new title and back caption without being
  // reopened.
  ProcessMessages();  // the load waits until the menu's click has returned
  EXPECT_EQ(main_->LanguageName, L"German");
  EXPECT_EQ(main_->VisiblePage(), pgProblemNo);
  EXPECT_NE(Problem().lbltitle.Caption(), english);
  EXPECT_EQ(Problem().lbltitle.Caption(), Translate(L"PCIssues", issue->TranTitle, issue->DefTitle));
  EXPECT_NE(Problem().btnback.Caption(), englishBack);
  EXPECT_TRUE(main_->pmsys.Items.Find(L"pmLang")->Find(L"German")->Checked);
  // The choice is saved in this test's own Config.ini and taken up at the next start.
  main_.reset();
  // Destroying the window writes Config.ini, with the line ending in CR LF. SetUp then reads it
  // back as the next start would.
  EXPECT_NE(install_.DataText(L"Config.ini").find(L"Lang=German\r\n"), std::wstring::npos);
  SetUp();
  EXPECT_EQ(main_->LanguageName, L"German");
}

// The window's own parts outside its controls take the language too: the
// message box, the system menu, the caption bar and its buttons' hints.
TEST_F(MainWindow, TheBoxTheMenuAndTheCaptionBarTakeTheLanguage) {
  // Choosing this language sets the font name and the GB2312 charset on the box, caption and menu
  // fonts. The caption font is one point above LangFontSize and bold.
  main_->ChangeLanguage(L"Simplified Chinese");
  const std::wstring face = LangFontName();
  ASSERT_EQ(face, L"Microsoft YaHei");
  for (const TFont* font : {&main_->msgdlg.TitleFont, &main_->msgdlg.TextFont, &main_->msgdlg.ButtonFont,
                            &main_->fxfrm1.CaptionFont, &main_->pmsys.Fonts[0], &main_->pmsys.Fonts[1]}) {
    EXPECT_EQ(font->Name, face);
    EXPECT_EQ(font->Charset, GB2312_CHARSET);
  }
  EXPECT_EQ(main_->pmsys.Fonts[0].Color, RGB(56, 56, 56));
  EXPECT_EQ(main_->fxfrm1.CaptionFont.Size, LangFontSize() + 1);
  EXPECT_TRUE(main_->fxfrm1.CaptionFont.Bold());
  const std::wstring close = Translate(L"GUI", L"ButtonClose", L"Close");
  EXPECT_NE(close, L"Close");
  EXPECT_EQ(main_->fxfrm1.btnclose.Hint(), close) << "the caption button's hint stays English";
  EXPECT_EQ(main_->msgdlg.CloseHint, close);
  EXPECT_EQ(main_->msgdlg.ButtonYes, Translate(L"GUI", L"ButtonYes", L"Yes"));
  // The window's text stays its caption.
  wchar_t text[64] = {};
  GetWindowTextW(main_->Handle(), text, 64);
  // Window text is set by caption, not by language.
  EXPECT_STREQ(text, L"Orvel Mendkit");
}

TEST_F(MainWindow, MemoryLineShowsTheGainBoldAndGreen) {
  TFixObject* issue = IssueOfType(itLowerMem);
  ASSERT_TRUE(issue);
  main_->CurrentIssue = issue;
  // 1536 KB is shown as 1.5 MB (1536 / 1024). MemoryFreedKB is static, so the value stays set for
  // later tests in this process.
  TFrmOMKMain::MemoryFreedKB = 1536;
  main_->SwitchPage(pgAskNo);
  EXPECT_TRUE(Ask().lblmem.Visible());
  EXPECT_FALSE(Ask().lblverifyurl.Visible());
  EXPECT_EQ(Ask().lblmem.FullText(), L"1.5 MB memory has been released for you this time.");
  // Two runs: the amount, which is drawn bold and green, and the rest of the sentence.
  EXPECT_EQ(Ask().lblmem.RunCount(), 2);

  // Any other issue hides the memory line and shows the verify line instead.
  main_->CurrentIssue = IssueOfType(itIELinkError);
  main_->SwitchPage(pgAskNo);
  EXPECT_FALSE(Ask().lblmem.Visible());
  EXPECT_TRUE(Ask().lblverifyurl.Visible());
}

// MemoryLineRuns cuts the sentence at %s and flags the run holding the amount. "Freed: %s" gives
// "Freed:  " with two spaces, then the amount. A sentence without %s yields the same runs as the
// English sentence.
TEST(MemoryLine, RunsAroundTheAmount) {
  struct Case {
    const wchar_t* sentence;
    std::vector<std::wstring> texts;
  };
  const Case cases[] = {
      {L"%s memory has been released for you this time.", {L"1.5 MB", L" memory has been released for you this time."}},
      {L"Freed: %s", {L"Freed:  ", L"1.5 MB"}},
      {L"Es wurden %s freigegeben.", {L"Es wurden  ", L"1.5 MB", L" freigegeben."}},
      {L"No placeholder here", {L"1.5 MB", L" memory has been released for you this time."}},
  };
  for (const Case& c : cases) {
    std::vector<TMemoryRun> runs = MemoryLineRuns(c.sentence, L"1.5 MB");
    std::vector<std::wstring> texts;
    for (const TMemoryRun& r : runs) {
      texts.push_back(r.text);
      EXPECT_EQ(r.amount, r.text == L"1.5 MB") << c.sentence;
    }
    EXPECT_EQ(texts, c.texts) << c.sentence;
  }
}

// Default handling only, for the Progman-class window the next test creates.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Started with -ASK, tmrshow waits for a visible window of class Progman. Until then each tick
// leaves the main window hidden with no page. Once it is visible, the timer stops and the question
// page shows without the memory or verify lines.
TEST(PostRebootStart, WaitsForTheDesktopThenAsksWithoutExtras) {
  ComInit com;
  // FindWindowW compares class names without regard to case, so "progman" also finds "Progman".
  ASSERT_FALSE(FindWindowW(L"progman", nullptr)) << "this test needs a session without a desktop window";
  test::TestInstall install;
  TFrmOMKMain main(install.Start({L"-ASK"}));
  EXPECT_TRUE(main.tmrshow.Enabled());
  main.tmrshow.Tick();
  EXPECT_FALSE(IsWindowVisible(main.Handle()));
  EXPECT_EQ(main.VisiblePage(), -1);

  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"Progman";
  RegisterClassW(&wc);
  // WS_POPUP without WS_VISIBLE creates the window hidden. SW_SHOWNA later shows it without
  // activating it.
  HWND desktop = CreateWindowExW(0, L"Progman", L"Program Manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(desktop);
  main.tmrshow.Tick();
  EXPECT_FALSE(IsWindowVisible(main.Handle())) << "the desktop window is not visible yet";
  ShowWindow(desktop, SW_SHOWNA);
  main.tmrshow.Tick();
  EXPECT_FALSE(main.tmrshow.Enabled());
  EXPECT_TRUE(IsWindowVisible(main.Handle()));
  ASSERT_EQ(main.VisiblePage(), pgAskNo);
  auto* ask = static_cast<TFrmAsk*>(main.Page(pgAskNo));
  EXPECT_FALSE(ask->lblmem.Visible());
  EXPECT_FALSE(ask->lblverifyurl.Visible());
  DestroyWindow(desktop);
  // The language is reset by hand here, since this test has no fixture TearDown to do it.
  SetActiveLanguageFile(L"");
}

}  // namespace
}  // namespace omk
