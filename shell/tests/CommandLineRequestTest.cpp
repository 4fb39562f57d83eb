// Which starts are command-line runs and what they ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLineRequest.h"
#include "shell/StartupDecision.h"

namespace omk {
namespace {

using Args = std::vector<std::wstring>;

// A start is a command-line run only when its first argument is "/" followed by at least one
// character, whatever the switch: "/bogus" still counts, so its error is reported on the command
// line. Dash arguments, "$UAC", a lone "/" and the elevation marker, alone or first, do not count.
TEST(CommandLineStart, OnlyASlashSwitchFirst) {
  const std::wstring marker = std::wstring(L"/") + kElevationMarker;
  const struct {
    Args arguments;
    bool commandLine;
  } cases[] = {
      {{}, false},          {{L"-ask"}, false},          {{L"-questions"}, false}, {{L"$UAC"}, false},
      {{marker}, false},    {{marker, L"-questions"}, false}, {{L"/"}, false},   {{L"/scan"}, true},
      {{L"/SCAN"}, true},   {{L"/bogus"}, true},         {{L"/json"}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCommandLineStart(c.arguments), c.commandLine) << testing::PrintToString(c.arguments);
  }
}

// Switches match in any case and any order. "/json" alone means a JSON scan. Bare words after
// "/fix" or "/undo" become names, wherever "/elevate" or "/json" sit among them. "/undo" with
// "/list" in either order selects UndoList.
TEST(CommandLineRequest, Understood) {
  const struct {
    Args arguments;
    CommandMode mode;
    bool json, elevate;
    Args names;
  } cases[] = {
      {{L"/help"}, CommandMode::Help, false, false, {}},
      {{L"/?"}, CommandMode::Help, false, false, {}},
      {{L"/List"}, CommandMode::List, false, false, {}},
      {{L"/scan"}, CommandMode::Scan, false, false, {}},
      {{L"/scan", L"/json"}, CommandMode::Scan, true, false, {}},
      {{L"/JSON", L"/scan"}, CommandMode::Scan, true, false, {}},
      {{L"/json"}, CommandMode::Scan, true, false, {}},
      {{L"/fix", L"TaskMgrDisabled"}, CommandMode::Fix, false, false, {L"TaskMgrDisabled"}},
      {{L"/fix", L"a", L"b", L"/elevate", L"/json"}, CommandMode::Fix, true, true, {L"a", L"b"}},
      {{L"/elevate", L"/fix", L"a"}, CommandMode::Fix, false, true, {L"a"}},
      {{L"/undo"}, CommandMode::Undo, false, false, {}},
      {{L"/UNDO", L"20261213-150301-120", L"/elevate"}, CommandMode::Undo, false, true, {L"20261213-150301-120"}},
      {{L"/undo", L"/list"}, CommandMode::UndoList, false, false, {}},
      {{L"/list", L"/Undo"}, CommandMode::UndoList, false, false, {}},
  };
  // SCOPED_TRACE labels every failure of one loop pass with its arguments; when the mode differs,
  // the parser's error text is printed to show why.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandRequest request = ParseCommandLine(c.arguments);
    EXPECT_EQ(request.mode, c.mode) << testing::PrintToString(request.error);
    EXPECT_EQ(request.json, c.json);
    EXPECT_EQ(request.elevate, c.elevate);
    EXPECT_EQ(request.names, c.names);
  }
}

// Each expected error is only a part of the message, matched with find. Argument order decides
// which message wins: "/undo a /list" reports the list conflict, while "/undo /list a" reports "a"
// as not a switch.
TEST(CommandLineRequest, BadArgumentsSayWhatIsWrong) {
  const struct {
    Args arguments;
    const wchar_t* error;
  } cases[] = {
      {{L"/bogus"}, L"Unknown switch \"/bogus\"."},
      {{L"/scan", L"/fixx"}, L"Unknown switch \"/fixx\"."},
      {{L"/fix"}, L"/fix needs the names"},
      {{L"/fix", L"/json"}, L"/fix needs the names"},
      {{L"/scan", L"TaskMgrDisabled"}, L"\"TaskMgrDisabled\" is not a switch"},
      {{L"/scan", L"/fix", L"a"}, L"\"/fix\" cannot be combined"},
      {{L"/list", L"/json"}, L"/json goes only with /scan or /fix."},
      {{L"/scan", L"/elevate"}, L"/elevate goes only with /fix or /undo."},
      {{L"/undo", L"/list", L"/elevate"}, L"/elevate goes only with /fix or /undo."},
      {{L"/undo", L"a", L"b"}, L"/undo takes one run at a time."},
      {{L"/undo", L"a", L"/list"}, L"/undo /list lists every recorded run and takes no run."},
      {{L"/undo", L"/list", L"a"}, L"\"a\" is not a switch"},
      {{L"/undo", L"/json"}, L"/json goes only with /scan or /fix."},
      {{L"/undo", L"/scan"}, L"\"/scan\" cannot be combined"},
      {{L"/elevate"}, L"No command given."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandRequest request = ParseCommandLine(c.arguments);
    // Every case must come out as Bad, including a lone "/elevate", which has nothing to act on.
    EXPECT_EQ(request.mode, CommandMode::Bad);
    EXPECT_NE(request.error.find(c.error), std::wstring::npos) << testing::PrintToString(request.error);
  }
}

}  // namespace
}  // namespace omk
