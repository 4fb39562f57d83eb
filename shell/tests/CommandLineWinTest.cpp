// The command-line run of the real program under Wine: its output read from
// pipes, the JSON parsed, the registry broken and repaired for real.
#include <gtest/gtest.h>

#include <windows.h>

#include <nlohmann/json.hpp>
#include <map>
#include <string>

#include "platform/TextCodec.h"
#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

const wchar_t kPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr size_t kCatalogueSize = 18;

struct ProgramRun {
  int ExitCode = -1000;
  std::string Out, Error;
};

// Reads a pipe to its end on a thread of its own, so that neither pipe can
// fill up and stall the program.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe) : pipe_(pipe) {
    thread_ = UniqueHandle(CreateThread(nullptr, 0, &PipeReader::Read, this, 0, nullptr));
  }
  std::string Finish() {
    WaitForSingleObject(thread_.Get(), 60000);
    return text_;
  }

 private:
  static DWORD WINAPI Read(void* self) {
    auto* reader = static_cast<PipeReader*>(self);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(reader->pipe_, buffer, sizeof(buffer), &read, nullptr) && read) reader->text_.append(buffer, read);
    return 0;
  }
  HANDLE pipe_;
  std::string text_;
  UniqueHandle thread_;
};

ProgramRun RunProgram(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  UniqueHandle outRead, outWrite, errorRead, errorWrite;
  CreatePipe(outRead.Put(), outWrite.Put(), &inherit, 0);
  CreatePipe(errorRead.Put(), errorWrite.Put(), &inherit, 0);
  SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errorRead.Get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = outWrite.Get();
  startup.hStdError = errorWrite.Get();
  const std::wstring path = test::StageFile(L"OrvelMendkit.exe");
  std::wstring line = L"\"" + path + L"\" " + arguments;
  PROCESS_INFORMATION info{};
  ProgramRun run;
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    return run;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  outWrite.Reset();
  errorWrite.Reset();
  PipeReader out(outRead.Get()), error(errorRead.Get());
  if (WaitForSingleObject(process.Get(), 120000) != WAIT_OBJECT_0) TerminateProcess(process.Get(), 1000);
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  run.ExitCode = static_cast<int>(code);
  run.Out = out.Finish();
  run.Error = error.Finish();
  return run;
}

// The scan's objects by name; fails the test when the output is not the
// promised array.
std::map<std::string, nlohmann::json> ScanByName(const ProgramRun& run) {
  std::map<std::string, nlohmann::json> byName;
  const nlohmann::json array = nlohmann::json::parse(run.Out, nullptr, false);
  EXPECT_TRUE(array.is_array()) << run.Out;
  if (!array.is_array()) return byName;
  EXPECT_EQ(array.size(), kCatalogueSize);
  bool present = false;
  for (const nlohmann::json& object : array) {
    EXPECT_EQ(object.size(), 4u) << object.dump();
    for (const char* member : {"name", "title", "state", "evidence"})
      EXPECT_TRUE(object.contains(member) && object[member].is_string()) << member << " in " << object.dump();
    const std::string state = object.value("state", "");
    EXPECT_TRUE(state == "present" || state == "absent" || state == "unknown") << state;
    EXPECT_FALSE(object.value("evidence", "").empty()) << object.dump();
    present = present || state == "present";
    byName[object.value("name", "")] = object;
  }
  EXPECT_EQ(byName.size(), kCatalogueSize) << "names are not unique";
  EXPECT_EQ(run.ExitCode, present ? 1 : 0) << "the scan's exit code follows what it found";
  return byName;
}

class CommandLine : public ::testing::Test {
 protected:
  void TearDown() override {
    RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr");
    RegDeleteValueIn(HKEY_LOCAL_MACHINE, kPolicies, L"DisableTaskMgr");
  }
};

TEST_F(CommandLine, ScanFixAndScanAgain) {
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1));
  auto found = ScanByName(RunProgram(L"/scan /json"));
  ASSERT_TRUE(found.count("TaskMgrDisabled"));
  EXPECT_EQ(found["TaskMgrDisabled"]["state"], "present");
  EXPECT_EQ(found["TaskMgrDisabled"]["title"], "Cannot Open Task Manager");
  EXPECT_EQ(found["TaskMgrDisabled"]["evidence"],
            "DisableTaskMgr is 1 under HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System.");

  const ProgramRun text = RunProgram(L"/SCAN");
  EXPECT_EQ(text.ExitCode, 1);
  EXPECT_NE(text.Out.find("TaskMgrDisabled (Cannot Open Task Manager): present\r\n    DisableTaskMgr is 1"),
            std::string::npos)
      << text.Out;

  const ProgramRun fix = RunProgram(L"/fix taskmgrdisabled");
  EXPECT_EQ(fix.ExitCode, 0) << fix.Out << fix.Error;
  EXPECT_EQ(fix.Out.rfind("TaskMgrDisabled: Cannot Open Task Manager\r\n", 0), 0u) << fix.Out;
  EXPECT_NE(fix.Out.find("\r\n    Checked: fixed\r\n"), std::string::npos) << fix.Out;
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr"));

  found = ScanByName(RunProgram(L"/scan /json"));
  EXPECT_EQ(found["TaskMgrDisabled"]["state"], "absent");
}

TEST_F(CommandLine, ARepairThatLeavesTheProblemSaysSo) {
  // The machine's policy is out of the repair's reach: it is still there after it.
  ASSERT_TRUE(RegWriteInteger(HKEY_LOCAL_MACHINE, kPolicies, L"DisableTaskMgr", 1));
  const ProgramRun fix = RunProgram(L"/fix TaskMgrDisabled");
  EXPECT_EQ(fix.ExitCode, 1);
  EXPECT_NE(fix.Out.find("    Still present: DisableTaskMgr is 1 under HKLM\\"), std::string::npos) << fix.Out;

  const ProgramRun json = RunProgram(L"/fix TaskMgrDisabled /json");
  EXPECT_EQ(json.ExitCode, 1);
  const nlohmann::json array = nlohmann::json::parse(json.Out, nullptr, false);
  ASSERT_TRUE(array.is_array() && array.size() == 1) << json.Out;
  EXPECT_EQ(array[0]["name"], "TaskMgrDisabled");
  EXPECT_EQ(array[0]["state"], "present");
}

TEST_F(CommandLine, BadArgumentsChangeNothing) {
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1));
  const struct {
    const wchar_t* arguments;
    const char* message;
    bool usage;
  } cases[] = {
      {L"/bogus", "Unknown switch \"/bogus\".", true},
      {L"/fix", "/fix needs the names", true},
      {L"/fix TaskMgrDisabled NoSuchProblem", "there is no problem named \"NoSuchProblem\"", false},
      {L"/scan TaskMgrDisabled", "is not a switch", true},
      {L"/list /json", "/json goes only with", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.arguments)));
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Error.find(c.message), std::string::npos) << run.Error;
    EXPECT_EQ(run.Error.find("Usage:") != std::string::npos, c.usage) << run.Error;
    EXPECT_TRUE(run.Out.empty()) << run.Out;
  }
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), 1);
}

TEST_F(CommandLine, RunsBesideARunningInstance) {
  // A window of the main window's class and the instance mutex: what a start
  // without switches hands over to.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = kMainWindowClass;
  RegisterClassW(&windowClass);
  HWND running = CreateWindowExW(0, kMainWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(running, nullptr);
  UniqueHandle mutex(CreateInstanceMutex());

  const ProgramRun list = RunProgram(L"/list");
  EXPECT_EQ(list.ExitCode, 0);
  EXPECT_NE(list.Out.find("TaskMgrDisabled\tCannot Open Task Manager\r\n"), std::string::npos) << list.Out;
  size_t lines = 0;
  for (char c : list.Out) lines += c == '\n';
  EXPECT_EQ(lines, kCatalogueSize);

  const ProgramRun help = RunProgram(L"/help");
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: OrvelMendkit.exe /scan", 0), 0u) << help.Out;
  DestroyWindow(running);
}

}  // namespace
}  // namespace omk
