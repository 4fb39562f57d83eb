// The set-up helper as the installer runs it, against Wine's real service
// control manager and Task Scheduler.
#include <windows.h>

#include <gtest/gtest.h>

#include "installer/SkipUacTask.h"
#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"
#include "platform/win/Services.h"
#include "shell/win/AskTask.h"
#include "shell/win/ComTaskService2.h"
#include "shell/win/TaskScheduler1.h"

namespace omk {
namespace {

// Runs the helper to its end; its exit code, or -1000 when it did not end.
int RunHelper(const std::wstring& arguments) {
  std::wstring path = test::WinePath(OMK_SETUP_HELPER_LINUX);
  std::wstring command = L"\"" + path + L"\" " + arguments;
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return -1000;
  }
  CloseHandle(pi.hThread);
  UniqueHandle process(pi.hProcess);
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) return -1000;
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<int>(code);
}

TEST(SetupHelper, RefusesACommandItDoesNotKnow) {
  EXPECT_EQ(RunHelper(L"install-everything"), 2);
  EXPECT_EQ(RunHelper(L"register-task"), 2);
}

TEST(SetupHelper, RemovesAServiceOnlyWhenItRunsTheGivenProgram) {
  const wchar_t kName[] = L"OmkSetupHelperTest";
  const std::wstring program = L"C:\\Omk Setup Test\\Dockwatch.exe";
  RunHelper(std::wstring(L"remove-service ") + kName);
  ASSERT_TRUE(CreateServiceEntry(program, kName, L"Omk set-up test", SERVICE_DEMAND_START));

  EXPECT_EQ(RunHelper(std::wstring(L"remove-service ") + kName + L" \"C:\\Elsewhere\\Dockwatch.exe\""), 0);
  EXPECT_TRUE(ServiceExists(kName)) << "someone else's service stays";
  EXPECT_EQ(RunHelper(std::wstring(L"remove-service ") + kName + L" \"c:\\omk setup test\\DOCKWATCH.EXE\""), 0);
  EXPECT_FALSE(ServiceExists(kName));

  ASSERT_TRUE(CreateServiceEntry(program, kName, L"Omk set-up test", SERVICE_DEMAND_START));
  EXPECT_EQ(RunHelper(std::wstring(L"remove-service ") + kName), 0) << "without a program: by name";
  EXPECT_FALSE(ServiceExists(kName));
  EXPECT_EQ(RunHelper(std::wstring(L"remove-service ") + kName), 0) << "nothing there is no failure";
}

TEST(SetupHelper, RemovesTheTasksAndTheFolder) {
  ComInit com;
  TaskService2& service = ProcessTaskService2();
  ASSERT_TRUE(service.Connect());
  // Put the task there as far as Wine takes it: Wine has no run levels.
  TaskDefinition2 definition = BuildTaskDefinition(SkipUacTaskRequest(L"C:\\Omk\\OrvelMendkit.exe"));
  definition.run_level = -1;
  ASSERT_TRUE(service.FolderExists(kSkipUacTaskFolder) || service.CreateFolder(kSkipUacTaskFolder));
  ASSERT_TRUE(service.RegisterTask(kSkipUacTaskFolder, kSkipUacTaskName, definition, kTaskCreateOrUpdate,
                                   kTaskLogonInteractiveToken));
  // The post-reboot task of a declined restart, in the form of Wine's Windows 7.
  ASSERT_TRUE(CreateAskTask1(L"", L"-ask"));
  ASSERT_TRUE(FindJob(L"Orvel Mendkit Task.job"));

  EXPECT_EQ(RunHelper(L"remove-task"), 0);
  EXPECT_FALSE(service.DeleteTask(kSkipUacTaskFolder, kSkipUacTaskName)) << "the task is gone";
  EXPECT_FALSE(service.FolderExists(kSkipUacTaskFolder)) << "and its empty folder with it";
  EXPECT_FALSE(FindJob(L"Orvel Mendkit Task.job")) << "and the post-reboot task";
  EXPECT_EQ(RunHelper(L"remove-task"), 0) << "nothing there is no failure";
}

}  // namespace
}  // namespace omk
