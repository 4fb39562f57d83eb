#pragma once
// The issue records of the built-in catalogue and the engine that runs one
// record's repair on a worker thread, telling the main window on its own
// thread when the repair begins and when it has ended.
//
// Protocol: the worker sends WM_FIXNOTIFY to the helper's message-only window
// (class "TPCFixer") with wParam 0 when the repair begins and 2 when it has
// ended, lParam the record's Index, and waits for the answer; OnFixStart and
// OnFixFinish run meanwhile on the thread that created the helper.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/IniText.h"
#include "repair/ChangeJournal.h"
#include "repair/IssueDetection.h"
#include "repair/IssueType.h"
#include "platform/win/WaitProcessTree.h"

namespace omk {

constexpr UINT WM_FIXNOTIFY = WM_USER + 201;  // 1225
constexpr WPARAM kFixBegun = 0;
constexpr WPARAM kFixReserved = 1;
constexpr WPARAM kFixEnded = 2;

class TFixThread;
class TFixObject;
struct FixStep;

// Runs one routine of a repair and answers whether it worked. The engine's
// own runner calls the routine; a test hands in one that watches the order
// or stands in for routines that would change the test machine.
using FixStepRunner = std::function<bool(const FixStep& step, TFixObject& issue)>;

// One catalogue entry. Created only by TFixHelper's loader and owned by it;
// everyone else holds it by pointer and never frees it.
class TFixObject {
 public:
  TFixObject();
  ~TFixObject();
  TFixObject(const TFixObject&) = delete;
  TFixObject& operator=(const TFixObject&) = delete;

  HWND NotifyWnd = nullptr;
  std::unique_ptr<TwaitProcessTree> ProcessWaiter;
  int Index = -1;
  TIssueType FixType = itUnknown;
  std::wstring TranTitle, TranNotice, TranDesc, TranConfirm, DefConfirm, ReadLink, DefDesc, DefNotice, DefTitle;
  std::wstring ImageFile;  // full path, or empty when there is no picture
  int ImageCount = 0;
  // Restart advised after the repair; the icon repairs set it while they run,
  // before the finishing notice, so OnFixFinish sees the final value.
  bool NeedReboot = false;
  // Set by a routine that found nothing to change on this system (the
  // repair does not apply to this Windows); cleared when a repair begins. A
  // repair that changed nothing never advises a restart.
  bool ChangedNothing = false;
  // What the issue's detector found once the routines had run; set before
  // the finishing notice.
  Detection Recheck;
  // The worker last started for this record. It frees itself when it ends, so
  // this only tells which thread it was: never use it to reach the thread.
  const TFixThread* WorkThread = nullptr;

  // Starts the repair on a new worker thread and returns at once. False only
  // when the thread cannot be created.
  bool StartFix();
  // The whole repair, on the worker thread: the beginning notice, the
  // routines of the fix type, the re-check, the ending notice. The ending notice is sent
  // even when a routine fails unexpectedly.
  void DoFix();

  // What runs each routine; empty: the routine itself.
  FixStepRunner StepRunner;

  // Where each repair run records its changes (ChangeJournal.h); empty: the
  // changes are made without a record.
  std::wstring JournalFolder;
  JournalLimits JournalLimitsOfRuns;
  // The journal file of the last repair run that changed anything; empty
  // when it changed nothing or kept no record. Set before the ending notice.
  std::wstring LastJournal;
};

class TFixHelper {
 public:
  // reader null: an inert helper without window, list or records. Otherwise
  // the notification window is created on the calling thread (which must be
  // the user-interface thread) and the catalogue is loaded. The reader is
  // kept, not owned: it must outlive the helper.
  TFixHelper(const IniText* reader, const std::wstring& programFolder);
  ~TFixHelper();
  TFixHelper(const TFixHelper&) = delete;
  TFixHelper& operator=(const TFixHelper&) = delete;

  // Why the notification window could not be made ("Error creating window
  // class" or the system's message); empty when it was.
  const std::wstring& CreateError() const { return createError_; }
  HWND NotifyWindow() const { return window_; }
  const std::wstring& ProgramFolder() const { return folder_; }

  void LoadIssues();
  int IssueCount() const;
  // The record at a 0-based position; null when out of range or inert.
  TFixObject* IssueAt(int index) const;
  void ClearIssues();
  // Runs every record's routines through runner from now on (empty: the
  // routines themselves). Only while no repair runs.
  void SetStepRunner(const FixStepRunner& runner);
  // Records the changes of every repair run in folder from now on (empty: no
  // record). Only while no repair runs.
  void SetJournalFolder(const std::wstring& folder, const JournalLimits& limits = {});

  // Raised on the user-interface thread with the record as sender (null when
  // its Index is out of range).
  std::function<void(TFixObject* sender)> OnFixStart;
  std::function<void(TFixObject* sender)> OnFixFinish;

  // The answer to a WM_FIXNOTIFY: 1 for 0, 1 and 2, else 0.
  LRESULT HandleFixNotify(WPARAM what, LPARAM index);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateNotifyWindow();

  HWND window_ = nullptr;
  std::unique_ptr<std::vector<std::unique_ptr<TFixObject>>> list_;
  const IniText* reader_ = nullptr;
  std::wstring folder_;
  std::wstring createError_;
  FixStepRunner stepRunner_;
  std::wstring journalFolder_;
  JournalLimits journalLimits_;
};

}  // namespace omk
