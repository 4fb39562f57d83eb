// Every console tool a repair runs has a time limit, and a repair whose tool
// could not start or had to be ended says it failed.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "platform/win/NativeSystemFolder.h"
#include "platform/win/Processes.h"
#include "platform/win/Registry.h"
#include "repair/FixRoutines.h"
#include "repair/RepairActions.h"
#include "repair/tests/RepairRun.h"
#include "repair/uPCFixHelper.h"

namespace omk {
namespace {

// The key holding Window_Placement, which the itIESmall case seeds so that its repair has
// something to change.
const wchar_t kIEMain[] = L"Software\\Microsoft\\Internet Explorer\\Main";

// Commands, Limits, ToolResult and ShellRunning come from the recording fixture and are reset for
// each case below.
class ToolLimitsTest : public test::RecordingRepairTest {
 protected:
  // Runs every step of the fix type; true when all of them worked.
  bool RunSteps(TIssueType type) {
    TFixObject issue;
    issue.FixType = type;
    bool worked = true;
    // Run is called before the && so that every step runs even after an earlier step has failed.
    for (const FixStep& step : FixStepsFor(type)) worked = step.Run(issue) && worked;
    return worked;
  }
};

// Only the policy refresh command has its own limit; every other tool is expected to get
// kToolLimitMs.
unsigned long LimitFor(const std::wstring& line) {
  if (line == NativeToolCommand(L"gpupdate.exe", L"/force")) return kPolicyRefreshLimitMs;
  return kToolLimitMs;
}

TEST_F(ToolLimitsTest, EachToolHasItsLimitAndAnEndedToolFailsTheRepair) {
  const struct {
    TIssueType type;
    std::function<void()> prepare;
  } cases[] = {
      {itIELinkError, nullptr},
      {itIESmall, [] { RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window_Placement", L"small"); }},
      {itNODefBrowser, nullptr},
      {itICONError, nullptr},
      {itIconArrow,
       [] { RegWriteString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Icons",
                           L"29", L"x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(IssueTypeName(c.type));
    // With toolsEnd true each tool returns 0; with false each reports kToolFailed, as a tool ended
    // at its limit would, and the fix must then fail.
    for (const bool toolsEnd : {true, false}) {
      Commands.clear();
      Limits.clear();
      ShellRunning = true;
      ToolResult = [&](const std::wstring& line, unsigned long) {
        if (!toolsEnd) return kToolFailed;
        // A taskkill command clears ShellRunning, mirroring its effect on the shell for steps that
        // look at it.
        if (line.rfind(L"taskkill ", 0) == 0) ShellRunning = false;
        return 0;
      };
      if (c.prepare) c.prepare();
      EXPECT_EQ(RunSteps(c.type), toolsEnd) << (toolsEnd ? "tools ended" : "tools ended at their limit");
      size_t tools = 0;
      for (size_t i = 0; i < Commands.size(); ++i) {
        // Lines starting with start| are not paired with a limit, so the remaining commands must
        // match Limits one for one, in order.
        if (Commands[i].rfind(L"start|", 0) == 0) continue;
        ASSERT_LT(tools, Limits.size());
        EXPECT_EQ(Limits[tools++], LimitFor(Commands[i])) << Commands[i];
      }
      EXPECT_GT(tools, 0u) << "no tool ran";
    }
  }
}

// A stand-in tool that asks its hidden console a question nobody answers.
TEST_F(ToolLimitsTest, AToolWaitingForAnAnswerIsEndedAndTheRepairFails) {
  // The helper executable is run for real with a 1500 ms limit, and because it waits for console
  // input, only that limit ends it.
  const std::wstring probe = L"\"" + test::HelperPath(L"system_probe.exe") + L"\" askconsole";
  ToolResult = [&](const std::wstring&, unsigned long) { return RunHiddenForReal(probe, 1500); };
  RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window_Placement", L"small");
  TFixObject issue;
  EXPECT_FALSE(FixIESmall(issue));
  // After the first tool fails, the repair runs nothing further, so the policy refresh is the only
  // command recorded.
  EXPECT_EQ(Commands, std::vector<std::wstring>{NativeToolCommand(L"gpupdate.exe", L"/force")});
  // Checks that the process was ended when its limit ran out and was not left running.
  EXPECT_FALSE(IsProcessRunning(L"system_probe")) << "the tool was not ended";
}

}  // namespace
}  // namespace omk
