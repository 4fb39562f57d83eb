// The Task Scheduler for real under Wine: the 1.0 work item of the post-reboot
// task, made by a probe that Wine tells it runs on Windows 7 (the form depends
// on the version; this test program may run under any), and the parts of 2.0
// Wine has.
#include <windows.h>
#include <mstask.h>

#include <gtest/gtest.h>

#include "platform/win/Handles.h"
#include "shell/tests/RecordingTaskService2.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/AskTask.h"
#include "shell/win/ComTaskService2.h"
#include "shell/win/Startup.h"
#include "shell/win/TaskScheduler1.h"

namespace omk {
namespace {

class TaskScheduler : public testing::Test {
 protected:
  ComInit com_;
};

std::wstring TaskText(ITask* job, HRESULT (STDMETHODCALLTYPE ITask::*get)(LPWSTR*)) {
  LPWSTR text = nullptr;
  if (FAILED((job->*get)(&text)) || !text) return L"<failed>";
  std::wstring result = text;
  CoTaskMemFree(text);
  return result;
}

TEST_F(TaskScheduler, AskTaskIsAWorkItemWithALogonTriggerBeforeWindows10) {
  const std::wstring probe = test::WinePath(OMK_PROBE_LINUX);
  RemoveAskTask1();
  ASSERT_FALSE(FindJob(L"Orvel Mendkit Task.job"));

  std::wstring program = test::StageFile(L"OrvelMendkit.exe");
  test::SetWineVersion(L"shell_probe.exe", L"win7");
  EXPECT_EQ(test::RunToEnd(probe, L"win10"), 0) << "the probe runs under Windows 7";
  ASSERT_EQ(test::RunToEnd(probe, L"createask \"" + program + L"\""), 1);
  ASSERT_EQ(test::RunToEnd(probe, L"createask \"" + program + L"\""), 1);  // a second time replaces the first
  ComPtr<ITask> job = FindJob(L"Orvel Mendkit Task.job");
  ASSERT_TRUE(job);
  EXPECT_EQ(TaskText(job.Get(), &ITask::GetApplicationName), program);
  EXPECT_EQ(TaskText(job.Get(), &ITask::GetParameters), L"-ask");
  EXPECT_EQ(TaskText(job.Get(), &ITask::GetWorkingDirectory), program.substr(0, program.rfind(L'\\') + 1));
  EXPECT_EQ(TaskText(job.Get(), &ITask::GetComment), L"Create by Orvel PC Expert.");
  DWORD flags = 0;
  ASSERT_HRESULT_SUCCEEDED(job->GetFlags(&flags));
  EXPECT_EQ(flags, 8192u);
  WORD triggers = 0;
  ASSERT_HRESULT_SUCCEEDED(job->GetTriggerCount(&triggers));
  ASSERT_EQ(triggers, 1);
  ComPtr<ITaskTrigger> trigger;
  ASSERT_HRESULT_SUCCEEDED(job->GetTrigger(0, trigger.Put()));
  TASK_TRIGGER t = {};
  t.cbTriggerSize = sizeof(t);
  ASSERT_HRESULT_SUCCEEDED(trigger->GetTrigger(&t));
  SYSTEMTIME today;
  GetLocalTime(&today);
  EXPECT_EQ(t.cbTriggerSize, 48);
  EXPECT_EQ(t.TriggerType, TASK_EVENT_TRIGGER_AT_LOGON);
  EXPECT_EQ(t.wBeginYear, today.wYear);
  EXPECT_EQ(t.wBeginMonth, today.wMonth);
  EXPECT_EQ(t.wBeginDay, today.wDay);
  EXPECT_EQ(t.wStartHour, 0);
  EXPECT_EQ(t.wStartMinute, 0);
  EXPECT_EQ(t.wEndYear, 0);
  EXPECT_EQ(t.MinutesDuration, 0u);
  EXPECT_EQ(t.MinutesInterval, 0u);
  EXPECT_EQ(t.rgFlags, 0u);
  trigger.Reset();
  job.Reset();

  // Removed at once, although the scheduler service may still be reading the new file.
  EXPECT_EQ(test::RunToEnd(probe, L"removeask"), 0);
  EXPECT_FALSE(FindJob(L"Orvel Mendkit Task.job"));
  EXPECT_EQ(test::RunToEnd(probe, L"removeask"), 0);  // nothing left to remove: no harm
  test::SetWineVersion(L"shell_probe.exe", nullptr);
}

TEST_F(TaskScheduler, AskTaskFormFollowsTheWindowsVersion) {
  const std::wstring probe = test::WinePath(OMK_PROBE_LINUX);
  RemoveAskTask1();
  // Windows 10: a Task Scheduler 2.0 task, which Wine cannot make (no logon
  // triggers), and no 1.0 work item.
  test::SetWineVersion(L"shell_probe.exe", L"win10");
  EXPECT_EQ(test::RunToEnd(probe, L"createask"), 0);
  EXPECT_FALSE(FindJob(L"Orvel Mendkit Task.job"));
  // Windows 7: the 1.0 work item.
  test::SetWineVersion(L"shell_probe.exe", L"win7");
  EXPECT_EQ(test::RunToEnd(probe, L"createask"), 1);
  EXPECT_TRUE(FindJob(L"Orvel Mendkit Task.job"));
  test::SetWineVersion(L"shell_probe.exe", nullptr);
  RemoveAskTask1();
  EXPECT_FALSE(FindJob(L"Orvel Mendkit Task.job"));
}

TEST_F(TaskScheduler, AskTaskFallsBackToTheRunningProgram) {
  for (const wchar_t* given : {L"", L"C:\\no\\such\\program.exe"}) {
    ASSERT_TRUE(CreateAskTask1(given, L"-ask"));
    ComPtr<ITask> job = FindJob(L"Orvel Mendkit Task.job");
    ASSERT_TRUE(job);
    EXPECT_EQ(TaskText(job.Get(), &ITask::GetApplicationName), ExecutablePath());
    RemoveAskTask1();
  }
}

TEST_F(TaskScheduler, AskTaskOnWindows10IsALogonTaskInTheRootFolder) {
  RecordingTaskService2 s;
  s.Add(L"\\", L"Orvel Mendkit Task", L"C:\\old.exe");
  std::wstring program = test::StageFile(L"OrvelMendkit.exe");
  ASSERT_TRUE(CreateAskTask2(s, program, L"-ask", LocalDateTime{2026, 12, 31, 23, 59, 58}));
  EXPECT_EQ(s.deleted, std::vector<std::wstring>{L"\\|Orvel Mendkit Task"});
  ASSERT_EQ(s.folders[L"\\"].size(), 1u);
  const auto& t = s.folders[L"\\"][0];
  EXPECT_EQ(t.definition.action_path, program);
  EXPECT_EQ(t.definition.action_working_directory, program.substr(0, program.rfind(L'\\')));
  EXPECT_EQ(t.definition.action_arguments, L"-ask");
  EXPECT_EQ(t.definition.trigger_type, 9);
  EXPECT_EQ(t.definition.start_boundary, L"2026-12-31T23:59:58");
  EXPECT_EQ(t.definition.author, kAskTaskAuthor);
  EXPECT_EQ(t.flags, 6);
  EXPECT_EQ(t.logon_type, 3);
  // A missing program falls back to the running executable.
  ASSERT_TRUE(CreateAskTask2(s, L"", L"-ask", LocalDateTime{}));
  EXPECT_EQ(s.folders[L"\\"].at(0).definition.action_path, ExecutablePath());
  EXPECT_TRUE(RemoveAskTask2(s));
  EXPECT_TRUE(s.folders[L"\\"].empty());
  s.reachable = false;
  EXPECT_FALSE(CreateAskTask2(s, program, L"-ask", LocalDateTime{}));
}

TEST_F(TaskScheduler, Version2ServiceConnectsAndManagesFoldersAndTasks) {
  TaskService2& service = ProcessTaskService2();
  ASSERT_TRUE(ConnectScheduler(service));
  ASSERT_TRUE(ConnectScheduler(service));  // kept once connected
  EXPECT_TRUE(service.FolderExists(L"\\"));
  EXPECT_FALSE(service.FolderExists(L"\\OmkShellTestMissing"));
  EXPECT_TRUE(service.FolderExists(L"\\OmkShellTest") || service.CreateFolder(L"\\OmkShellTest"));
  EXPECT_TRUE(service.FolderExists(L"\\OmkShellTest"));
  // Registering and deleting for real, with a trigger Wine implements (a time trigger).
  TaskRequest2 request;
  request.name = L"OmkShellProbe";
  request.program_path = ExecutablePath();
  request.folder = L"\\OmkShellTest";
  request.author = kAskTaskAuthor;
  request.start_time = LocalDateTime{2030, 1, 2, 3, 4, 5};
  request.trigger_type = kTriggerDaily;
  request.arguments = L"-ask";
  TaskDefinition2 definition = BuildTaskDefinition(request);
  definition.run_level = -1;  // Wine has no run levels
  definition.trigger_id.clear();  // nor trigger identifiers
  definition.repetition_interval.clear();  // nor repetitions
  bool registered = service.RegisterTask(request.folder, request.name, definition, kTaskCreateOrUpdate,
                                         kTaskLogonInteractiveToken);
  EXPECT_TRUE(registered);
  EXPECT_TRUE(service.DeleteTask(request.folder, request.name));
  EXPECT_FALSE(service.DeleteTask(request.folder, request.name));  // gone
  // Wine cannot enumerate tasks: TaskExists then answers false rather than failing.
  EXPECT_FALSE(TaskExists(service, L"AidSkipUAC", L"\\Orvelsoft", ExecutablePath()));
  EXPECT_TRUE(RemoveTask(service, L"Orvel Mendkit Task", L"\\"));
}

}  // namespace
}  // namespace omk
