#pragma once
// The outside effects of the repairs that tests must not let loose on the
// test machine's session: running console tools, looking for and starting
// processes. Repairs reach them only through these calls, so that a test can
// record every command line in order and play the part of the system.
#include <functional>
#include <string>

namespace omk {

// The longest a repair waits for a console tool before ending it: an
// ordinary tool; the group-policy refresh, which waits for policy processing
// itself; the batch file that resets the update components (services to
// stop and start, and a store of possibly many files to remove).
constexpr unsigned long kToolLimitMs = 60000;
constexpr unsigned long kPolicyRefreshLimitMs = 180000;
constexpr unsigned long kUpdateScriptLimitMs = 900000;
// The result of a tool that could not start or was ended at its limit.
constexpr int kToolFailed = -1;

struct RepairActions {
  // Runs a command line hidden with nobody to answer it and waits at most
  // limitMs for it; its exit code, kToolFailed when it could not start or
  // was ended at the limit.
  std::function<int(const std::wstring& commandLine, unsigned long limitMs)> RunHidden;
  // Whether a process of this session whose file name contains name
  // (letter case ignored) runs.
  std::function<bool(const std::wstring& name)> IsRunning;
  // Starts a program file without waiting, with userToken (a primary token of
  // the session's user, or null when none was found).
  std::function<bool(const std::wstring& path, void* userToken)> Start;
  // A primary token of the session's user as the shell runs it, which the
  // caller closes; null when there is none.
  std::function<void*()> TakeUserToken;
};

// Replaces the real calls for the whole process; missing members (and an
// empty RepairActions) mean the real call.
void SetRepairActionsForTest(RepairActions actions);

// Console tools are run without an input anyone could answer (a question
// reads the end of input) and ended, with all they started, at their limit;
// see RepairActions::RunHidden. A failed or ended tool leaves a line in the
// diagnostic log. Both this and StartProgramDetached record what they run in
// the change journal (JournaledActions.h).
int RunHiddenAndWait(const std::wstring& commandLine, unsigned long limitMs = kToolLimitMs);
// The same for a tool whose every change the caller has recorded in the
// journal itself (a registry file imported), so that the run is not listed
// as something that cannot be undone.
int RunHiddenRecordedByCaller(const std::wstring& commandLine, unsigned long limitMs = kToolLimitMs);
// The real call behind RunHiddenAndWait, for a stand-in that records a
// command line and then runs it.
int RunHiddenForReal(const std::wstring& commandLine, unsigned long limitMs);
bool IsRunningProcess(const std::wstring& name);
// Started with userToken when there is one; without it only when this
// process is not elevated itself, so that an elevated program never starts
// the shell elevated. False when nothing was started.
bool StartProgramDetached(const std::wstring& path, void* userToken);
void* TakeSessionUserToken();

}  // namespace omk
