#include "shell/TaskScheduler2.h"

#include <gtest/gtest.h>

#include "shell/tests/RecordingTaskService2.h"

namespace omk {
namespace {

// The task name must match with case, the program path matches without case, and an empty path
// accepts any program. The folder must match exactly, so the root "\\" does not find a task stored
// in "\\Orvelsoft".
TEST(TaskScheduler2, TaskExistsMatchesNameExactlyAndPathWithoutCase) {
  RecordingTaskService2 s;
  s.Add(L"\\Orvelsoft", L"AidSkipUAC", L"C:\\Program Files\\Orvel\\OrvelMendkit.exe");
  struct {
    const wchar_t* name;
    const wchar_t* folder;
    const wchar_t* path;
    bool expected;
  } cases[] = {
      {L"AidSkipUAC", L"\\Orvelsoft", L"", true},
      {L"AidSkipUAC", L"\\Orvelsoft", L"c:\\program files\\ORVEL\\orvelmendkit.EXE", true},
      {L"AidSkipUAC", L"\\Orvelsoft", L"C:\\Other\\OrvelMendkit.exe", false},
      {L"aidskipuac", L"\\Orvelsoft", L"", false},  // names compare with case
      {L"AidSkipUAC", L"\\", L"", false},
      {L"AidSkipUAC", L"\\Missing", L"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.folder << " " << c.path);
    EXPECT_EQ(TaskExists(s, c.name, c.folder, c.path), c.expected);
  }
  s.reachable = false;
  EXPECT_FALSE(TaskExists(s, L"AidSkipUAC", L"\\Orvelsoft", L""));
}

// With two tasks named "T", only the first is looked at. A query with an empty path succeeds, but
// asking for C:\a.exe fails because the first task has no executable action, even though the
// second has that path.
TEST(TaskScheduler2, OnlyTheFirstTaskOfTheNameIsExamined) {
  RecordingTaskService2 s;
  s.Add(L"\\", L"T", L"");  // no executable action
  s.Add(L"\\", L"T", L"C:\\a.exe");
  EXPECT_TRUE(TaskExists(s, L"T", L"\\", L""));
  EXPECT_FALSE(TaskExists(s, L"T", L"\\", L"C:\\a.exe"));
}

// RemoveTask answers true both when there was nothing to delete (and then records no deletion) and
// after a real deletion.
TEST(TaskScheduler2, RemoveTaskAnswersWhetherTheTaskIsGone) {
  RecordingTaskService2 s;
  EXPECT_TRUE(RemoveTask(s, L"Orvel Mendkit Task", L"\\"));  // never existed
  EXPECT_TRUE(s.deleted.empty());
  s.Add(L"\\", L"Orvel Mendkit Task", L"C:\\x.exe");
  EXPECT_TRUE(RemoveTask(s, L"Orvel Mendkit Task", L"\\"));
  EXPECT_EQ(s.deleted, std::vector<std::wstring>{L"\\|Orvel Mendkit Task"});
  EXPECT_FALSE(TaskExists(s, L"Orvel Mendkit Task", L"\\", L""));
}

// The start boundary is written zero-padded as date "T" time, so {2026, 3, 7, 9, 5, 1} becomes
// "2026-03-07T09:05:01". No folder is created because the request names no folder and the task
// lands in the root.
TEST(TaskScheduler2, CreateTaskRegistersEveryPropertyOfTheLogonTask) {
  RecordingTaskService2 s;
  TaskRequest2 r;
  r.name = L"Orvel Mendkit Task";
  r.program_path = L"C:\\Program Files\\Orvel\\OrvelMendkit.exe";
  r.author = L"Orvelsoft";
  r.start_time = LocalDateTime{2026, 3, 7, 9, 5, 1};
  r.trigger_type = kTriggerLogon;
  r.arguments = L"-ask";
  ASSERT_TRUE(CreateTask(s, r));
  ASSERT_EQ(s.folders[L"\\"].size(), 1u);
  const auto& t = s.folders[L"\\"][0];
  EXPECT_EQ(t.name, L"Orvel Mendkit Task");
  EXPECT_EQ(t.flags, 6);
  EXPECT_EQ(t.logon_type, 3);
  const TaskDefinition2& d = t.definition;
  EXPECT_EQ(d.author, L"Orvelsoft");
  EXPECT_EQ(d.description, L"");
  EXPECT_EQ(d.run_level, 1);
  EXPECT_TRUE(d.allow_demand_start);
  EXPECT_TRUE(d.enabled);
  EXPECT_FALSE(d.hidden);
  EXPECT_TRUE(d.start_when_available);
  EXPECT_FALSE(d.disallow_start_if_on_batteries);
  EXPECT_FALSE(d.stop_if_going_on_batteries);
  EXPECT_FALSE(d.allow_hard_terminate);
  EXPECT_EQ(d.execution_time_limit, L"PT0S");
  EXPECT_EQ(d.action_path, L"C:\\Program Files\\Orvel\\OrvelMendkit.exe");
  EXPECT_EQ(d.action_working_directory, L"C:\\Program Files\\Orvel");
  EXPECT_EQ(d.action_arguments, L"-ask");
  EXPECT_EQ(d.trigger_type, 9);
  EXPECT_EQ(d.trigger_id, L"trigger1");
  EXPECT_EQ(d.start_boundary, L"2026-03-07T09:05:01");
  EXPECT_TRUE(d.trigger_enabled);
  EXPECT_TRUE(s.created_folders.empty());
}

// Each calendar type fills only its own field: daily sets days_interval 1 and a repetition
// interval, weekly sets days_of_week, and monthly sets days_of_month. The missing folder
// "\\Orvelsoft" is created exactly once per run.
TEST(TaskScheduler2, CreateTaskFillsTheCalendarTriggersAndMakesMissingFolders) {
  for (int type : {kTriggerDaily, kTriggerWeekly, kTriggerMonthly}) {
    RecordingTaskService2 s;
    TaskRequest2 r;
    r.name = L"T";
    r.program_path = L"C:\\a.exe";
    r.folder = L"\\Orvelsoft";
    r.trigger_type = type;
    ASSERT_TRUE(CreateTask(s, r));
    EXPECT_EQ(s.created_folders, std::vector<std::wstring>{L"\\Orvelsoft"});
    const TaskDefinition2& d = s.folders[L"\\Orvelsoft"].at(0).definition;
    EXPECT_EQ(d.action_working_directory, L"C:\\");
    EXPECT_EQ(d.days_interval, type == kTriggerDaily ? 1 : 0);
    EXPECT_EQ(!d.repetition_interval.empty(), type == kTriggerDaily);
    EXPECT_EQ(d.days_of_week != 0, type == kTriggerWeekly);
    EXPECT_EQ(d.days_of_month != 0, type == kTriggerMonthly);
  }
  RecordingTaskService2 offline;
  offline.reachable = false;
  // Even a default request fails when the service cannot be reached.
  EXPECT_FALSE(CreateTask(offline, TaskRequest2{}));
}

}  // namespace
}  // namespace omk
