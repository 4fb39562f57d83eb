/*
 * Table-driven tests of DecideStartup, which turns a StartupInputs (whether a main window was
 * found, administrator rights, the Windows major version, a callback that answers whether the
 * skip-UAC task runs this program, and the command-line arguments) into a StartupPlan. The first
 * test checks the chosen action and the hidden-window flag row by row, and counts callback calls
 * so that rows which must not reach the Task Scheduler can prove it. The second test covers the
 * "-questions" switch and what is handed on to a runas start. The third pins down the elevation
 * marker and ElevationParameters.
 */
#include "shell/StartupDecision.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

using A = StartupAction;

// One row of the first table: the inputs, then the expected action and hide flag. task_asked only
// loosens the check: false demands that the callback is never called, while true allows calls but
// does not require one.
struct Case {
  bool window_found;
  bool is_admin;
  unsigned major;
  bool task_runs_us;
  std::vector<std::wstring> arguments;
  A expected;
  bool hidden;
  bool task_asked;  // whether the Task Scheduler may be asked at all
};

// Rows are grouped by the rule that should win. For example, {false, false, 6, true, {}} (no
// window, not admin, major 6, task runs us) gives ElevateWithTask, while the same row with the
// task answering false gives ElevateWithRunas. Majors 5 and 4 go to runas without asking.
TEST(StartupDecision, FollowsTheOrderOfTheRules) {
  const Case cases[] = {
      // not elevated, no running instance: elevate and end
      {false, false, 5, true, {}, A::ElevateWithRunas, false, false},  // Windows XP never asks the scheduler
      {false, false, 4, false, {L"-ask"}, A::ElevateWithRunas, false, false},
      {false, false, 6, true, {}, A::ElevateWithTask, false, true},
      {false, false, 10, true, {L"-ask"}, A::ElevateWithTask, false, true},  // the switch is not passed on
      {false, false, 6, false, {}, A::ElevateWithRunas, false, true},
      {false, false, 6, false, {L"$UAC"}, A::ElevateWithRunas, false, true},
      // started by the task: start once more as a child, whatever else holds
      {false, true, 6, false, {L"$UAC"}, A::RestartAsChild, false, false},
      {true, true, 6, false, {L"$UAC", L"x"}, A::RestartAsChild, false, false},
      {true, false, 6, false, {L"$UAC"}, A::RestartAsChild, false, false},
      // an instance runs: raise it
      {true, false, 6, true, {}, A::RaiseRunningInstance, false, false},
      {true, true, 10, false, {L"-ask"}, A::RaiseRunningInstance, false, false},
      {true, true, 6, false, {L"$uac"}, A::RaiseRunningInstance, false, false},
      // become the running instance
      {false, true, 6, false, {}, A::RunMainWindow, false, false},
      {false, true, 6, false, {L"-ask"}, A::RunMainWindow, true, false},
      {false, true, 6, false, {L"-ASK"}, A::RunMainWindow, true, false},
      {false, true, 6, false, {L"-Ask", L"more"}, A::RunMainWindow, true, false},
      {false, true, 6, false, {L"$uac"}, A::RunMainWindow, false, false},  // small letters: no switch
      {false, true, 6, false, {L"x", L"-ask"}, A::RunMainWindow, false, false},  // only the first argument counts
      {false, true, 6, false, {L"-asks"}, A::RunMainWindow, false, false},
      {false, true, 6, false, {std::wstring(L"/") + kElevationMarker}, A::RunMainWindow, false, false},
  };
  for (const auto& c : cases) {
    int asked = 0;
    StartupInputs in;
    in.window_found = c.window_found;
    in.is_admin = c.is_admin;
    in.windows_major = c.major;
    // The lambda captures asked and the row by reference, so each call DecideStartup makes is
    // counted for this row only.
    in.skip_uac_task_runs_us = [&] {
      ++asked;
      return c.task_runs_us;
    };
    in.arguments = c.arguments;
    StartupPlan plan = DecideStartup(in);
    // The trace prints the inputs of the row under test so that a failing row can be found;
    // arguments appear only as a count.
    SCOPED_TRACE(testing::Message() << "window " << c.window_found << " admin " << c.is_admin << " major " << c.major
                                    << " task " << c.task_runs_us << " args " << c.arguments.size());
    EXPECT_EQ(plan.action, c.expected);
    EXPECT_EQ(plan.hide_main_window, c.hidden);
    // Only rows marked false are checked, because a true row may legitimately decide without
    // asking.
    if (!c.task_asked) {
      EXPECT_EQ(asked, 0);
    }
  }
}

// windows_major is fixed at 6 and no task callback is set. "-questions" counts as the first
// argument or as the one right after the marker, in any case. When the plan is to elevate, it is
// carried over in elevation_arguments.
TEST(StartupDecision, TheMyQuestionsSwitchOpensTheListInTheInstanceThatShows) {
  const std::wstring marker = std::wstring(L"/") + kElevationMarker;
  const struct {
    bool window_found;
    bool is_admin;
    std::vector<std::wstring> arguments;
    A expected;
    bool open;
    // Expected elevation_arguments; it is empty whenever nothing needs passing to the elevated
    // start.
    std::wstring passed_on;  // to the runas start
  } cases[] = {
      {false, true, {L"-questions"}, A::RunMainWindow, true, L""},
      {false, true, {L"-QUESTIONS"}, A::RunMainWindow, true, L""},
      {false, true, {marker, L"-questions"}, A::RunMainWindow, true, L""},  // came through the runas start
      {true, false, {L"-questions"}, A::RaiseRunningInstance, true, L""},
      {false, false, {L"-questions"}, A::ElevateWithRunas, true, L"-questions"},
      {false, false, {}, A::ElevateWithRunas, false, L""},
      {false, true, {L"x", L"-questions"}, A::RunMainWindow, false, L""},  // only after the marker
      {false, true, {L"-question"}, A::RunMainWindow, false, L""},
      {false, true, {L"-ask", L"-questions"}, A::RunMainWindow, false, L""},
  };
  for (const auto& c : cases) {
    StartupInputs in;
    in.window_found = c.window_found;
    in.is_admin = c.is_admin;
    in.windows_major = 6;
    in.arguments = c.arguments;
    const StartupPlan plan = DecideStartup(in);
    SCOPED_TRACE(testing::Message() << "window " << c.window_found << " admin " << c.is_admin << " args "
                                    << c.arguments.size());
    EXPECT_EQ(plan.action, c.expected);
    EXPECT_EQ(plan.open_my_questions, c.open);
    EXPECT_EQ(plan.elevation_arguments, c.passed_on);
  }
}

// The marker must be exactly 32 characters of 0-9 and A-F. With no further arguments,
// ElevationParameters gives a slash, the marker and one trailing blank.
TEST(StartupDecision, ElevationParametersAreSlashMarkerAndBlank) {
  std::wstring marker = kElevationMarker;
  // ASSERT stops here so that the character loop never runs on a marker of the wrong length.
  ASSERT_EQ(marker.size(), 32u);
  for (wchar_t c : marker) EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'));
  EXPECT_EQ(ElevationParameters(L""), L"/" + marker + L" ");
}

}  // namespace
}  // namespace omk
