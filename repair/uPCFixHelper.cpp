/*
 * Loads repair records from consecutive PCIssueN sections of an INI text, and runs each record's
 * repair on a worker thread of its own. TFixHelper owns the records and a message-only window, and
 * gives each record that window's handle along with the current step runner and journal settings,
 * at load time and again whenever they change. A record's DoFix sends a begin notice, runs the
 * steps of its fix type under an optional change journal, rechecks the issue and sends an end
 * notice. SendMessageW holds the worker until the window's thread has run OnFixStart or
 * OnFixFinish, so those handlers run on the thread that created the helper.
 */
#include "repair/uPCFixHelper.h"


#include "platform/win/WorkerThread.h"
#include "repair/FixRoutines.h"
#include "platform/PathText.h"
#include "platform/win/ErrorText.h"
#include "platform/win/FileSystem.h"
#include "platform/DiagnosticLog.h"

namespace omk {

// The worker of one repair: runs the record's DoFix and frees itself.
class TFixThread : public WorkerThread {
 public:
  explicit TFixThread(TFixObject* issue) : issue_(issue) {}

 protected:
  void Execute() override { issue_->DoFix(); }

 private:
  // Not owned: the record must stay alive until Execute returns.
  TFixObject* issue_;
};

namespace {

const wchar_t kWindowClass[] = L"TPCFixer";

}  // namespace

// ---- TFixObject

TFixObject::TFixObject() : ProcessWaiter(std::make_unique<TwaitProcessTree>()) {}

TFixObject::~TFixObject() = default;

// WorkThread is set before Start so the pointer is in place before the worker runs; if the start
// fails, the pointer is cleared and the thread deleted.
bool TFixObject::StartFix() {
  auto* thread = new TFixThread(this);
  WorkThread = thread;
  if (!thread->Start()) {
    WorkThread = nullptr;
    delete thread;
    return false;
  }
  return true;
}

void TFixObject::DoFix() {
  // The result fields are reset so that nothing from an earlier run of this record leaks into this
  // one.
  ChangedNothing = false;
  LastJournal.clear();
  Recheck = {};
  // Blocks until the window's thread has handled the begin notice.
  SendMessageW(NotifyWnd, WM_FIXNOTIFY, kFixBegun, static_cast<LPARAM>(Index));
  ChangeJournal journal;
  // A journal is begun only when a folder is set; if it fails to begin, this is logged and the
  // repair goes on without recording its changes.
  if (!JournalFolder.empty() &&
      !journal.Begin(JournalFolder, IssueTypeName(FixType), TranTitle.empty() ? DefTitle : TranTitle,
                     JournalLimitsOfRuns))
    LogDiagnostic(std::wstring(L"repair ") + IssueTypeName(FixType), L"its change journal could not be started");
  // Makes the journal current for the steps while the scope lives; null is installed when no
  // journal was started.
  JournalScope scope(journal.Started() ? &journal : nullptr);
  for (const FixStep& step : FixStepsFor(FixType)) {
    // A routine that fails unexpectedly must not cost the finishing notice:
    // the main window leaves the progress page only on that notice.
    try {
      // A step runner, when one is set, replaces each step's own Run, which lets tests watch the
      // steps without running them.
      const bool worked = StepRunner ? StepRunner(step, *this) : step.Run(*this);
      if (!worked)
        LogDiagnostic(std::wstring(L"repair ") + IssueTypeName(FixType) + L", step " + step.Name, L"the step failed");
    } catch (...) {
      LogCaughtException(std::wstring(L"repair ") + IssueTypeName(FixType) + L", step " + step.Name);
    }
  }
  // LastJournal stays empty when no journal was started, and Finish may also leave it empty.
  if (journal.Started()) LastJournal = journal.Finish();
  // Recheck is filled before the end notice so that the finish handler can read it.
  Recheck = DetectIssue(FixType);
  SendMessageW(NotifyWnd, WM_FIXNOTIFY, kFixEnded, static_cast<LPARAM>(Index));
}

// ---- TFixHelper

TFixHelper::TFixHelper(const IniText* reader, const std::wstring& programFolder) {
  // Without a reader, no window or list is made: IssueCount is 0 and NotifyWindow is null.
  if (!reader) return;
  if (!CreateNotifyWindow()) return;
  // The trailing backslash lets image paths be joined as the folder plus issues\.
  folder_ = IncludeBackslash(programFolder);
  list_ = std::make_unique<std::vector<std::unique_ptr<TFixObject>>>();
  reader_ = reader;
  LoadIssues();
}

TFixHelper::~TFixHelper() {
  ClearIssues();
  list_.reset();
  // The window would otherwise outlive its object and call into freed memory
  // on a late notice.
  if (window_) {
    // With the user data cleared first, a late notice makes WindowProc return 0 instead of using
    // this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool TFixHelper::CreateNotifyWindow() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW existing{};
  // The class is registered once per process and shared by every helper;
  // ERROR_CLASS_ALREADY_EXISTS is tolerated as well.
  if (!GetClassInfoW(instance, kWindowClass, &existing)) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      createError_ = L"Error creating window class";
      return false;
    }
  }
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window_) {
    createError_ = SystemErrorText(GetLastError());
    return false;
  }
  // The user data is stored before the procedure is swapped, so the first WM_FIXNOTIFY through
  // WindowProc already finds this object.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFixHelper::WindowProc));
  return true;
}

LRESULT CALLBACK TFixHelper::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_FIXNOTIFY) {
    auto* self = reinterpret_cast<TFixHelper*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return 0;
    try {
      return self->HandleFixNotify(wParam, lParam);
    } catch (...) {
      LogCaughtException(L"repair notice");
      // An event that failed still counts as delivered.
      return wParam <= kFixEnded ? 1 : 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TFixHelper::HandleFixNotify(WPARAM what, LPARAM index) {
  switch (what) {
    case kFixBegun:
      // An index outside the list gives the handler a null sender.
      if (OnFixStart) OnFixStart(IssueAt(static_cast<int>(index)));
      return 1;
    case kFixReserved:
      return 1;
    case kFixEnded:
      if (OnFixFinish) OnFixFinish(IssueAt(static_cast<int>(index)));
      return 1;
    default:
      return 0;
  }
}

void TFixHelper::LoadIssues() {
  if (!reader_ || !list_) return;
  // The loop ends at the first missing section; records dropped below still advance n, so they
  // leave no gap.
  for (int n = 0;; ++n) {
    const std::wstring section = L"PCIssue" + std::to_wstring(n);
    if (!reader_->SectionExists(section)) break;
    auto issue = std::make_unique<TFixObject>();
    issue->DefTitle = reader_->ReadString(section, L"DefTitle", L"");
    issue->TranTitle = reader_->ReadString(section, L"TranTitle", L"");
    issue->DefDesc = reader_->ReadString(section, L"DefDesc", L"");
    issue->TranDesc = reader_->ReadString(section, L"TranDesc", L"");
    issue->TranNotice = reader_->ReadString(section, L"TranNotice", L"");
    issue->DefNotice = reader_->ReadString(section, L"DefNotice", L"");
    issue->TranConfirm = reader_->ReadString(section, L"TranConfirm", L"");
    issue->DefConfirm = reader_->ReadString(section, L"DefConfirm", L"");
    issue->FixType = ParseIssueType(reader_->ReadString(section, L"FixType", L""));
    issue->ReadLink = reader_->ReadString(section, L"ReadLink", L"");
    issue->NeedReboot = reader_->ReadBool(section, L"NeedReboot", false);
    // A record without a TranTitle or with an unrecognised type is dropped before it gets an
    // index.
    if (issue->TranTitle.empty() || issue->FixType == itUnknown) continue;
    if (reader_->ValueExists(section, L"image")) {
      const std::wstring image = folder_ + L"issues\\" + reader_->ReadString(section, L"image", L"");
      // ImageFile stays empty when the named file is not a regular file.
      if (IsRegularFile(image)) issue->ImageFile = image;
    }
    issue->ImageCount = reader_->ReadInteger(section, L"imagecount", 1);
    issue->NotifyWnd = window_;
    issue->StepRunner = stepRunner_;
    issue->JournalFolder = journalFolder_;
    issue->JournalLimitsOfRuns = journalLimits_;
    // Index equals the record's position in the list, so the indices are dense from 0.
    issue->Index = static_cast<int>(list_->size());
    list_->push_back(std::move(issue));
  }
}

int TFixHelper::IssueCount() const { return list_ ? static_cast<int>(list_->size()) : 0; }

TFixObject* TFixHelper::IssueAt(int index) const {
  if (!list_ || index < 0 || index >= static_cast<int>(list_->size())) return nullptr;
  return (*list_)[static_cast<size_t>(index)].get();
}

void TFixHelper::SetStepRunner(const FixStepRunner& runner) {
  stepRunner_ = runner;
  // Records that are already loaded take the new runner, and records loaded later get it from
  // stepRunner_.
  if (list_)
    for (auto& issue : *list_) issue->StepRunner = runner;
}

void TFixHelper::SetJournalFolder(const std::wstring& folder, const JournalLimits& limits) {
  journalFolder_ = folder;
  journalLimits_ = limits;
  if (list_)
    for (auto& issue : *list_) {
      issue->JournalFolder = folder;
      issue->JournalLimitsOfRuns = limits;
    }
}

// Records are removed newest first; the list itself stays allocated, so LoadIssues can fill it
// again.
void TFixHelper::ClearIssues() {
  if (!list_) return;
  while (!list_->empty()) list_->pop_back();  // last first
}

}  // namespace omk
