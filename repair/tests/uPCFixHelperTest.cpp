// The catalogue records and the repair engine, with a real message-only
// window, real worker threads and the user-interface thread's message loop.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/WorkerThread.h"
#include "repair/IssueCatalogue.h"
#include "repair/FixRoutines.h"
#include "repair/uPCFixHelper.h"
#include "repair/JournaledRegistry.h"
#include "platform/win/Registry.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

// ---- Catalogue records

class CatalogueTest : public ::testing::Test {
 protected:
  // Only these two pictures exist, so a record naming any other picture loads with an empty
  // ImageFile.
  void SetUp() override {
    CreateDirectoryW((folder_ / L"issues").c_str(), nullptr);
    ASSERT_TRUE(test::WriteTextFile(folder_ / L"issues\\iconerror.png", "png"));
    ASSERT_TRUE(test::WriteTextFile(folder_ / L"issues\\link.png", "png"));
  }
  test::TempFolder folder_{L"omk_repair_catalogue"};
};

// All 18 built-in records are checked in catalogue order: index, type, translation key, picture
// count, reboot flag, window and process waiter.
TEST_F(CatalogueTest, BuiltInCatalogueGivesEighteenRecordsInOrder) {
  IniText reader(IssueCatalogueText());
  TFixHelper helper(&reader, folder_.Path());  // no trailing backslash: one is added
  ASSERT_EQ(helper.IssueCount(), 18);
  const struct {
    TIssueType type;
    const wchar_t* tranTitle;
    int imageCount;
    bool reboot;
  } expected[] = {
      {itICONError, L"DesktopIconError", 2, false},     {itTaskbarIconError, L"TaskbarIconError", 1, false},
      {itNODefBrowser, L"SoftLinkError", 1, false},     {itIELinkError, L"IELinkError", 1, false},
      {itTaskMgrDisabled, L"TaskMgrDisabled", 1, true}, {itRegeditDisabled, L"RegeditorDisabled", 1, false},
      {itDNSError, L"DNSError", 2, false},              {itIESlow, L"IESlow", 1, false},
      {itSpeedSlow, L"SpeedSlow", 3, false},            {itLowerMem, L"LowerMem", 1, false},
      {itBootSlow, L"BootSlow", 1, false},              {itIESmall, L"IESmall", 1, false},
      {itIEFreeze, L"IEFreeze", 1, true},               {itIETitleError, L"IETitleError", 1, false},
      {itNameSpace, L"NamespaceError", 2, true},        {itIconArrow, L"IconArrow", 1, true},
      {itUpdateError, L"UpdateError", 1, true},         {itRenewPC, L"VerySlow", 1, true},
  };
  for (int i = 0; i < 18; ++i) {
    const TFixObject* issue = helper.IssueAt(i);
    ASSERT_NE(issue, nullptr) << i;
    EXPECT_EQ(issue->Index, i);
    EXPECT_EQ(issue->FixType, expected[i].type) << i;
    EXPECT_EQ(issue->TranTitle, expected[i].tranTitle) << i;
    EXPECT_EQ(issue->ImageCount, expected[i].imageCount) << i;
    EXPECT_EQ(issue->NeedReboot, expected[i].reboot) << i;
    EXPECT_EQ(issue->NotifyWnd, helper.NotifyWindow());
    ASSERT_NE(issue->ProcessWaiter, nullptr);
  }
  // Indices outside 0 to 17 give nullptr.
  EXPECT_EQ(helper.IssueAt(18), nullptr);
  EXPECT_EQ(helper.IssueAt(-1), nullptr);

  const TFixObject* icon = helper.IssueAt(0);
  EXPECT_EQ(icon->ImageFile, folder_.Path() + L"\\issues\\iconerror.png");
  EXPECT_EQ(icon->DefTitle, L"Desktop Icon Error");
  EXPECT_EQ(icon->TranConfirm, L"RepairIconNotice");
  EXPECT_EQ(helper.IssueAt(1)->ImageFile, L"");  // its picture is not installed here
  // In the third record, the confirm text is the same as the notice text.
  EXPECT_EQ(helper.IssueAt(2)->DefConfirm, helper.IssueAt(2)->DefNotice);
  EXPECT_EQ(helper.IssueAt(3)->TranConfirm, L"");
  EXPECT_EQ(helper.IssueAt(0)->ReadLink, L"");
  EXPECT_EQ(helper.IssueAt(6)->ReadLink,
            L"http://forum.orvelsoft.example/index.php?/topic/172-how-to-setup-dns-server-with-example-of-google-dns-"
            L"setup/");
  EXPECT_EQ(helper.IssueAt(8)->DefDesc, L"It\u2019s slow when running the program? The program often loses response?");
  EXPECT_EQ(helper.IssueAt(17)->DefTitle, L"Running speed of PC is too slow.");
  EXPECT_EQ(helper.IssueAt(17)->TranDesc, L"PCVerySlow");
}

// Loading stops at the first missing PCIssueN; records whose TranTitle is empty or missing, or
// whose FixType does not match exactly, are dropped without ending the load, and the survivors are
// numbered densely.
TEST_F(CatalogueTest, LoaderRules) {
  const struct {
    const wchar_t* name;
    const wchar_t* text;
    std::vector<std::wstring> titles;  // TranTitle of each loaded record, in Index order
  } cases[] = {
      {L"a gap ends the loading",
       L"[PCIssue0]\nTranTitle=A\nFixType=itDNSError\n[PCIssue1]\nTranTitle=B\nFixType=itDNSError\n"
       L"[PCIssue3]\nTranTitle=D\nFixType=itDNSError\n",
       {L"A", L"B"}},
      {L"bad entries are skipped without a gap",
       L"[PCIssue0]\nTranTitle=A\nFixType=itdnserror\n[PCIssue1]\nTranTitle=B\nFixType=itDNSErorr\n"
       L"[PCIssue2]\nTranTitle=\nFixType=itDNSError\n[PCIssue3]\nDefTitle=No key\nFixType=itDNSError\n"
       L"[PCIssue4]\nTranTitle=E\nFixType=itIESlow\n[PCIssue5]\nTranTitle=F\nFixType=itUnknown\n"
       L"[PCIssue6]\nTranTitle=G\nFixType=itIEFreeze\n",
       {L"E", L"G"}},
      {L"text before the first section and comments are ignored",
       L"TranTitle=Stray\n; [PCIssue0]\n  [ pcissue0 ]  \n; TranTitle=Commented\n  tranTITLE  =  Spaced  \n"
       L"FixType = itNameSpace\n",
       {L"Spaced"}},
      {L"no sections", L"", {}},
  };
  for (const auto& c : cases) {
    IniText reader(c.text);
    TFixHelper helper(&reader, folder_.Path());
    std::vector<std::wstring> titles;
    for (int i = 0; i < helper.IssueCount(); ++i) {
      // Indices stay consecutive even when earlier sections were dropped.
      EXPECT_EQ(helper.IssueAt(i)->Index, i) << c.name;
      titles.push_back(helper.IssueAt(i)->TranTitle);
    }
    EXPECT_EQ(titles, c.titles) << c.name;
  }
}

// Values are trimmed and keep everything after the first =; imagecount falls back to 1 when it is
// absent or not a number, and NeedReboot holds only for a nonzero number.
TEST_F(CatalogueTest, FieldDefaultsAndValues) {
  IniText reader(
      L"[PCIssue0]\r\nTranTitle=A\r\nFixType=itIESmall\r\nimage=nowhere.png\r\nNeedReboot=yes\r\n"
      L"[PCIssue1]\r\nTranTitle=B\r\nFixType=itIESmall\r\nimage = link.png \r\nimagecount= 4\r\nNeedReboot=2\r\n"
      L"ReadLink = http://forum.example/index.php?a=b&c=d \r\nDefDesc= x = y \r\n"
      L"[PCIssue2]\r\nTranTitle=C\r\nFixType=itIESmall\r\nNeedReboot=0\r\nimagecount=many\r\n");
  // Given a folder that already ends in a backslash, the loader does not double it, as the
  // ImageFile check for b shows.
  TFixHelper helper(&reader, folder_.Path() + L"\\");
  ASSERT_EQ(helper.IssueCount(), 3);
  const TFixObject* a = helper.IssueAt(0);
  EXPECT_EQ(a->ImageFile, L"");  // names a missing file, and still loaded
  EXPECT_EQ(a->ImageCount, 1);
  EXPECT_FALSE(a->NeedReboot);  // "yes" is not a number
  const TFixObject* b = helper.IssueAt(1);
  EXPECT_EQ(b->ImageFile, folder_.Path() + L"\\issues\\link.png");
  EXPECT_EQ(b->ImageCount, 4);
  EXPECT_TRUE(b->NeedReboot);
  EXPECT_EQ(b->ReadLink, L"http://forum.example/index.php?a=b&c=d");
  EXPECT_EQ(b->DefDesc, L"x = y");
  const TFixObject* c = helper.IssueAt(2);
  EXPECT_EQ(c->ImageCount, 1);
  EXPECT_FALSE(c->NeedReboot);
  EXPECT_EQ(c->DefTitle, L"");
}

// Without a reader, the constructor returns before it creates the window or the list, so every
// later call finds nothing to act on.
TEST(TFixHelper, WithoutReaderIsInert) {
  TFixHelper helper(nullptr, L"C:\\");
  EXPECT_EQ(helper.IssueCount(), 0);
  EXPECT_EQ(helper.IssueAt(0), nullptr);
  EXPECT_EQ(helper.NotifyWindow(), nullptr);
  helper.ClearIssues();
  helper.LoadIssues();
  EXPECT_EQ(helper.IssueCount(), 0);
}

// ---- Engine

struct Event {
  std::wstring what;  // "start", "finish" or a routine's name
  int index;          // the sender's Index, -1 for none
  // True when the event was recorded on the thread that ran SetUp and pumps messages.
  bool onUiThread;
};

// The test thread acts as the user-interface thread: the start and finish notices reach the
// helper's window only while PumpUntil dispatches messages, and the steps are recorded by the step
// runner on the worker.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The thread is attached as the user-interface thread before any helper or window is created
    // on it.
    ASSERT_TRUE(UiThread::Attach());
    uiThread_ = GetCurrentThreadId();
    helper_ = std::make_unique<TFixHelper>(&reader_, L"C:\\");
    // Every engine test relies on the full built-in catalogue of 18 records.
    ASSERT_EQ(helper_->IssueCount(), 18);
    helper_->OnFixStart = [this](TFixObject* sender) { Record(L"start", sender); };
    helper_->OnFixFinish = [this](TFixObject* sender) {
      Record(L"finish", sender);
      // This captures NeedReboot as it stands at the finish notice, after the worker's steps have
      // run.
      if (sender) rebootSeen_ = sender->NeedReboot;
      ++finished_;
    };
    // The routines are watched, never run: no repair touches the test machine.
    helper_->SetStepRunner([this](const FixStep& step, TFixObject& issue) {
      Record(step.Name, &issue);
      // throwIn_ makes the named step throw, and setRebootIn_ makes the named step set NeedReboot;
      // both are empty unless a test sets them.
      if (throwIn_ == step.Name) throw std::runtime_error("unexpected");
      if (setRebootIn_ == step.Name) issue.NeedReboot = true;
      return true;
    });
  }
  void TearDown() override {
    // Let the finished workers end and free themselves before the records go.
    PumpUntil([] { return false; }, 50);
    helper_.reset();
  }
  void Record(const wchar_t* what, TFixObject* sender) {
    events_.push_back({what, sender ? sender->Index : -1, GetCurrentThreadId() == uiThread_});
  }
  // Runs the message loop until done() holds; gives up after limitMs (only
  // so that a broken engine fails instead of hanging).
  template <typename Done>
  static bool PumpUntil(Done done, DWORD limitMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
      // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
      if (GetTickCount() - start > limitMs) return false;
      // Waits up to 50 ms for input; PeekMessageW also delivers messages sent from other threads,
      // which is how the worker's SendMessageW notices reach the window here.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    return true;
  }
  // A repair counts as done once finished_ grows; the result is false if the worker did not start
  // or no finish notice came within 30 s.
  bool RunRepair(TFixObject* issue) {
    const int before = finished_;
    if (!issue->StartFix()) return false;
    return PumpUntil([&] { return finished_ > before; }, 30000);
  }
  // Returns -1 when no record has the type, and callers assert on this.
  int IndexOf(TIssueType type) {
    for (int i = 0; i < helper_->IssueCount(); ++i)
      if (helper_->IssueAt(i)->FixType == type) return i;
    return -1;
  }

  IniText reader_{IssueCatalogueText()};
  std::unique_ptr<TFixHelper> helper_;
  DWORD uiThread_ = 0;
  std::vector<Event> events_;
  int finished_ = 0;
  std::wstring throwIn_, setRebootIn_;
  bool rebootSeen_ = false;
};

// The equality operator and PrintTo let gtest compare whole Event vectors and print their
// differences.
bool operator==(const Event& a, const Event& b) {
  return a.what == b.what && a.index == b.index && a.onUiThread == b.onUiThread;
}

// The name is narrowed one character at a time, which keeps the ASCII names used here readable.
void PrintTo(const Event& e, std::ostream* os) {
  *os << std::string(e.what.begin(), e.what.end()) << "#" << e.index << (e.onUiThread ? " ui" : " worker");
}

// itIEFreeze runs two routines on the worker, FixIELinkError and then FixIESlow, between a start
// notice and a finish notice on the user-interface thread.
TEST_F(EngineTest, NotifiesBeginThenRunsTheRoutinesInOrderThenNotifiesEnd) {
  const int freeze = IndexOf(itIEFreeze);
  TFixObject* issue = helper_->IssueAt(freeze);
  ASSERT_TRUE(RunRepair(issue));
  // StartFix leaves WorkThread set after a successful start.
  EXPECT_NE(issue->WorkThread, nullptr);
  EXPECT_EQ(events_, (std::vector<Event>{{L"start", freeze, true},
                                         {L"FixIELinkError", freeze, false},
                                         {L"FixIESlow", freeze, false},
                                         {L"finish", freeze, true}}));
}

// The sweep-suite rows record the routine name with its argument in parentheses.
TEST_F(EngineTest, EveryFixTypeRunsItsRoutines) {
  const struct {
    TIssueType type;
    std::vector<std::wstring> steps;
  } table[] = {
      {itIELinkError, {L"FixIELinkError"}},
      {itDNSError, {L"FixDNSError"}},
      {itIESlow, {L"FixIESlow"}},
      {itNODefBrowser, {L"FixNODefBrowser"}},
      {itICONError, {L"FixICONError"}},
      {itSpeedSlow, {L"RunSweepsuite(OneKeyClean)"}},
      {itLowerMem, {L"FixLowerMem"}},
      {itTaskMgrDisabled, {L"FixTaskMgrDisabled"}},
      {itRegeditDisabled, {L"FixRegeditDisabled"}},
      {itBootSlow, {L"RunSweepsuite(BootStartup)"}},
      {itRenewPC, {L"FixRenewPC"}},
      {itIESmall, {L"FixIESmall"}},
      {itIEFreeze, {L"FixIELinkError", L"FixIESlow"}},
      {itIETitleError, {L"FixIETitleError"}},
      {itNameSpace, {L"FixNameSpace"}},
      {itIconArrow, {L"FixIconArrow"}},
      {itUpdateError, {L"FixUpdateError"}},
      {itTaskbarIconError, {L"FixTaskbarIconError"}},
  };
  // The same helper serves every row; events_ is cleared for each, while finished_ keeps counting
  // up.
  for (const auto& row : table) {
    events_.clear();
    const int index = IndexOf(row.type);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(RunRepair(helper_->IssueAt(index))) << row.type;
    std::vector<std::wstring> seen;
    for (const auto& e : events_) seen.push_back(e.what);
    std::vector<std::wstring> wanted{L"start"};
    wanted.insert(wanted.end(), row.steps.begin(), row.steps.end());
    wanted.push_back(L"finish");
    EXPECT_EQ(seen, wanted) << row.type;
  }
}

TEST_F(EngineTest, EachRunRecordsItsChangesInAJournalOfItsOwnBeforeTheFinishingNotice) {
  test::TempFolder folder(L"omk_engine_journal");
  const std::wstring changes = folder / L"Changes";
  helper_->SetJournalFolder(changes);
  const wchar_t kKey[] = L"Software\\OrvelEngineJournalTest";
  std::wstring journalAtFinish;
  // Replacing the finish handler captures LastJournal at the moment of the notice, which shows
  // that it is set before the end notice is sent.
  helper_->OnFixFinish = [&](TFixObject* sender) {
    journalAtFinish = sender->LastJournal;
    ++finished_;
  };
  helper_->SetStepRunner([&](const FixStep& step, TFixObject&) {
    // Only the task-manager step writes, through the journaled registry call, so only that run has
    // a change to record.
    return std::wstring(step.Name) != L"FixTaskMgrDisabled" || JournaledWriteInteger(HKEY_CURRENT_USER, kKey, L"V", 1);
  });
  TFixObject* taskMgr = helper_->IssueAt(IndexOf(itTaskMgrDisabled));
  ASSERT_TRUE(RunRepair(taskMgr));
  ASSERT_FALSE(journalAtFinish.empty());
  EXPECT_EQ(journalAtFinish, taskMgr->LastJournal);
  JournalRun run;
  ASSERT_TRUE(LoadJournalRun(journalAtFinish, run));
  // The run is filed under the type's identifier and the record's TranTitle.
  EXPECT_EQ(run.Run.Issue, L"itTaskMgrDisabled");
  EXPECT_EQ(run.Run.Title, taskMgr->TranTitle);
  ASSERT_EQ(run.Run.Entries.size(), 1u);
  EXPECT_EQ(run.Run.Entries[0].Path, kKey);

  // A repair that changes nothing keeps no record; outside a run nothing is recorded.
  TFixObject* dns = helper_->IssueAt(IndexOf(itDNSError));
  ASSERT_TRUE(RunRepair(dns));
  EXPECT_EQ(dns->LastJournal, L"");
  // The folder still holds a single run, so the DNS repair added none.
  EXPECT_EQ(LoadJournalRuns(changes).size(), 1u);
  EXPECT_EQ(CurrentJournal(), nullptr);
  // Removes the key written by the journaled step.
  RegDeleteKeyTree(HKEY_CURRENT_USER, kKey);
}

// The first step throws, and the second step must still run before the finish notice.
TEST_F(EngineTest, ARoutineThatFailsUnexpectedlyStillEndsWithTheFinishingNotice) {
  throwIn_ = L"FixIELinkError";
  const int freeze = IndexOf(itIEFreeze);
  ASSERT_TRUE(RunRepair(helper_->IssueAt(freeze)));
  // The four events are start, the throwing step, the next step and finish.
  ASSERT_EQ(events_.size(), 4u);
  EXPECT_EQ(events_[2].what, L"FixIESlow");  // the next step is still attempted
  EXPECT_EQ(events_[3], (Event{L"finish", freeze, true}));
}

// With no start handler, the first recorded event is the step, and the finish handler sees the
// NeedReboot set by that step.
TEST_F(EngineTest, FinishArrivesWithoutAStartHandlerAndSeesTheRestartAdvice) {
  helper_->OnFixStart = nullptr;
  setRebootIn_ = L"FixICONError";
  TFixObject* icon = helper_->IssueAt(IndexOf(itICONError));
  ASSERT_FALSE(icon->NeedReboot);
  ASSERT_TRUE(RunRepair(icon));
  EXPECT_TRUE(rebootSeen_);
  EXPECT_EQ(events_.front().what, L"FixICONError");
  EXPECT_EQ(events_.back().what, L"finish");
}

// 99 has no entry in the step table, so only the two notices arrive.
TEST_F(EngineTest, AFixTypeOutsideTheTableRunsNothingButStillNotifies) {
  TFixObject* issue = helper_->IssueAt(0);
  issue->FixType = static_cast<TIssueType>(99);
  ASSERT_TRUE(RunRepair(issue));
  EXPECT_EQ(events_, (std::vector<Event>{{L"start", 0, true}, {L"finish", 0, true}}));
}

// wParam 1 is answered with 1 and calls no handler, while 5 is unknown and answered with 0; 0 with
// index 4 calls the start handler with record 4, and 2 with index 99 calls the finish handler with
// nullptr.
TEST_F(EngineTest, AnswersNotifyMessagesByTheirFirstParameter) {
  HWND window = helper_->NotifyWindow();
  // The helper's window is message-only, so it is found under HWND_MESSAGE by its class name.
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, L"TPCFixer", nullptr) != nullptr, true);
  EXPECT_EQ(SendMessageW(window, WM_FIXNOTIFY, 1, 3), 1);
  EXPECT_EQ(SendMessageW(window, WM_FIXNOTIFY, 5, 3), 0);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(SendMessageW(window, WM_FIXNOTIFY, 0, 4), 1);
  EXPECT_EQ(SendMessageW(window, WM_FIXNOTIFY, 2, 99), 1);  // out of range: no sender
  EXPECT_EQ(events_, (std::vector<Event>{{L"start", 4, true}, {L"finish", -1, true}}));

  // A handler that throws does not take the window procedure down.
  helper_->OnFixStart = [](TFixObject*) { throw std::runtime_error("handler"); };
  // The window procedure catches the throw and still answers 1, because a begin notice counts as
  // delivered.
  EXPECT_EQ(SendMessageW(window, WM_FIXNOTIFY, 0, 1), 1);
}

// Each helper has its own window, and the destructor destroys it.
TEST_F(EngineTest, TheWindowGoesWithItsHelper) {
  TFixHelper second(&reader_, L"C:\\");  // the class is registered once and shared
  HWND window = second.NotifyWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_NE(window, helper_->NotifyWindow());
  EXPECT_EQ(second.CreateError(), L"");
  { TFixHelper gone(&reader_, L"C:\\"); window = gone.NotifyWindow(); }
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace omk
