/*
 * Tests registering and removing the skip-UAC task against RecordingTaskService2, whose folder
 * maps and created-folder list the tests inspect. The cases cover the registered definition's
 * fields, replacement on a second registration, refusal without a reachable service or a program,
 * and removal that leaves a folder shared with another task.
 */
#include "installer/SkipUacTask.h"

#include <gtest/gtest.h>

#include "shell/tests/RecordingTaskService2.h"

namespace omk {
namespace {

// A path with spaces and parentheses, whose folder is expected back as the working directory.
const wchar_t kProgram[] = L"C:\\Program Files (x86)\\Orvel Mendkit\\OrvelMendkit.exe";

TEST(SkipUacTask, IsWhatTheProgramLooksForAndRunsItElevatedOnDemand) {
  RecordingTaskService2 s;
  ASSERT_TRUE(RegisterSkipUacTask(s, kProgram));
  // The folder is created once, on the first registration.
  EXPECT_EQ(s.created_folders, std::vector<std::wstring>{L"\\Orvelsoft"});
  ASSERT_EQ(s.folders[L"\\Orvelsoft"].size(), 1u);
  const auto& task = s.folders[L"\\Orvelsoft"][0];
  EXPECT_EQ(task.flags, kTaskCreateOrUpdate);
  EXPECT_EQ(task.logon_type, kTaskLogonInteractiveToken);  // the installing user, as logged on
  const TaskDefinition2& d = task.definition;
  EXPECT_EQ(d.run_level, kTaskRunLevelHighest);
  EXPECT_EQ(d.action_path, kProgram);
  EXPECT_EQ(d.action_arguments, L"$UAC");
  // The working directory must be the program path without its file name.
  EXPECT_EQ(d.action_working_directory, L"C:\\Program Files (x86)\\Orvel Mendkit");
  // The request's trigger_type of -1 must reach the definition as no trigger at all, with no
  // trigger id.
  EXPECT_LT(d.trigger_type, 0) << "only started on demand";
  EXPECT_TRUE(d.trigger_id.empty());
  EXPECT_TRUE(d.allow_demand_start);
  EXPECT_TRUE(d.enabled);
  EXPECT_FALSE(d.allow_hard_terminate) << "the program it starts must not be killed after a time";
  EXPECT_EQ(d.execution_time_limit, L"PT0S");
  EXPECT_FALSE(d.disallow_start_if_on_batteries);
  EXPECT_FALSE(d.stop_if_going_on_batteries);
  EXPECT_EQ(d.author, L"Orvelsoft");
  // What the main program's start-up asks, path in any letter case.
  EXPECT_TRUE(TaskExists(s, L"AidSkipUAC", L"\\Orvelsoft",
                         L"c:\\program files (x86)\\orvel mendkit\\ORVELMENDKIT.EXE"));
}

// A second registration with create-or-update must overwrite, leaving one task that points at the
// new path.
TEST(SkipUacTask, RegisteringAgainReplacesTheTaskForTheNewPath) {
  RecordingTaskService2 s;
  ASSERT_TRUE(RegisterSkipUacTask(s, L"C:\\Old\\OrvelMendkit.exe"));
  ASSERT_TRUE(RegisterSkipUacTask(s, kProgram));
  ASSERT_EQ(s.folders[L"\\Orvelsoft"].size(), 1u);
  EXPECT_TRUE(TaskExists(s, L"AidSkipUAC", L"\\Orvelsoft", kProgram));
  EXPECT_FALSE(TaskExists(s, L"AidSkipUAC", L"\\Orvelsoft", L"C:\\Old\\OrvelMendkit.exe"));
}

// An unreachable service makes the creation fail; an empty path is refused before the service is
// touched, so no folder appears.
TEST(SkipUacTask, RegistrationFailsWithoutAServiceOrAProgram) {
  RecordingTaskService2 unreachable;
  unreachable.reachable = false;
  EXPECT_FALSE(RegisterSkipUacTask(unreachable, kProgram));
  RecordingTaskService2 s;
  EXPECT_FALSE(RegisterSkipUacTask(s, L""));
  EXPECT_EQ(s.folders.count(L"\\Orvelsoft"), 0u);
}

TEST(SkipUacTask, RemovalTakesTheFolderOnlyWhenNothingElseIsInIt) {
  RecordingTaskService2 s;
  ASSERT_TRUE(RegisterSkipUacTask(s, kProgram));
  EXPECT_TRUE(RemoveSkipUacTask(s));
  EXPECT_EQ(s.folders.count(L"\\Orvelsoft"), 0u);
  // The second removal finds no task: DeleteTask fails, but TaskExists is false, so the result is
  // still true.
  EXPECT_TRUE(RemoveSkipUacTask(s)) << "nothing there is no failure";

  RecordingTaskService2 shared;
  ASSERT_TRUE(RegisterSkipUacTask(shared, kProgram));
  // Another product's task in the same folder keeps the folder, and RemoveSkipUacTask ignores that
  // folder deletion failing.
  shared.Add(L"\\Orvelsoft", L"OtherProduct", L"C:\\Other\\Other.exe");
  EXPECT_TRUE(RemoveSkipUacTask(shared));
  ASSERT_EQ(shared.folders[L"\\Orvelsoft"].size(), 1u);
  EXPECT_EQ(shared.folders[L"\\Orvelsoft"][0].name, L"OtherProduct");

  RecordingTaskService2 unreachable;
  unreachable.reachable = false;
  // ConnectScheduler fails first, so nothing is deleted and the result is false.
  EXPECT_FALSE(RemoveSkipUacTask(unreachable));
}

}  // namespace
}  // namespace omk
