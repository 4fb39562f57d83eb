/*
 * Checks ParseSetupCommand against a table of argument lists: each verb with the operands it
 * accepts, then wrong counts, empty operands, no arguments and a differently cased verb, all of
 * which must give None with empty service and program.
 */
#include "installer/SetupCommand.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

TEST(SetupCommand, ParsesEachVerbAndRefusesWrongOperands) {
  // Each row holds the arguments and the expected verb, service and program; an expected empty
  // literal means the field must stay unset.
  struct {
    std::vector<std::wstring> args;
    SetupVerb verb;
    const wchar_t* service;
    const wchar_t* program;
  } cases[] = {
      {{L"register-task", L"C:\\P\\OrvelMendkit.exe"}, SetupVerb::RegisterTask, L"", L"C:\\P\\OrvelMendkit.exe"},
      {{L"remove-task"}, SetupVerb::RemoveTask, L"", L""},
      {{L"remove-service", L"OrvelMendkitTip"}, SetupVerb::RemoveService, L"OrvelMendkitTip", L""},
      {{L"remove-service", L"oasnotify", L"C:\\P\\Dockwatch.exe"}, SetupVerb::RemoveService, L"oasnotify",
       L"C:\\P\\Dockwatch.exe"},
      {{L"start-service", L"OrvelMendkitTip"}, SetupVerb::StartService, L"OrvelMendkitTip", L""},
      {{}, SetupVerb::None, L"", L""},
      {{L"register-task"}, SetupVerb::None, L"", L""},
      {{L"register-task", L""}, SetupVerb::None, L"", L""},
      {{L"remove-task", L"extra"}, SetupVerb::None, L"", L""},
      {{L"remove-service"}, SetupVerb::None, L"", L""},
      {{L"remove-service", L"a", L"b", L"c"}, SetupVerb::None, L"", L""},
      {{L"start-service", L""}, SetupVerb::None, L"", L""},
      {{L"Remove-Task"}, SetupVerb::None, L"", L""},  // verbs are exact
  };
  for (const auto& c : cases) {
    // Puts the argument count and the verb into any failure message, so the failing row can be
    // found in the table.
    SCOPED_TRACE(testing::Message() << c.args.size() << " arguments: " << (c.args.empty() ? L"" : c.args[0]));
    SetupCommand command = ParseSetupCommand(c.args);
    EXPECT_EQ(command.verb, c.verb);
    // Comparing against the literals also proves that refused commands leave service and program
    // empty.
    EXPECT_EQ(command.service, c.service);
    EXPECT_EQ(command.program, c.program);
  }
}

}  // namespace
}  // namespace omk
