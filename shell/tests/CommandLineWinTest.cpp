// The command-line run of the real program under Wine: its output read from
// pipes, the JSON parsed, the registry and files broken, repaired and put
// back for real.
#include <gtest/gtest.h>

#include <windows.h>

#include <nlohmann/json.hpp>
#include <functional>
#include <map>
#include <tuple>
#include <string>

#include "platform/TextCodec.h"
#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "repair/tests/BrokenSystem.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/CommandLineJournal.h"
#include "shell/win/CommandLineRun.h"
#include "shell/win/DataFolder.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

using test::kPolicies;
// The number of problems in the catalogue; every /scan /json array and the line count of /list are
// checked against it.
constexpr size_t kCatalogueSize = 18;

// The change journal of the staged program's runs.
std::wstring JournalFolder() { return ResolveDataFolder(test::WinePath(OMK_STAGE_DIR_LINUX)) + L"Changes"; }

// The run that /fix's output names: "What changed (run 20261213-150301-120; ...".
std::string RunIdIn(const std::string& out) {
  // The id runs from just after "(run " (5 characters) to the next ';': "(run 20261213-150301-120;
  // ..." gives "20261213-150301-120". Either marker missing gives an empty string.
  const size_t at = out.find("(run ");
  if (at == std::string::npos) return {};
  const size_t end = out.find(';', at);
  return end == std::string::npos ? std::string() : out.substr(at + 5, end - at - 5);
}

struct ProgramRun {
  // -1000 stays when the process could not be started, which keeps that case apart from any real
  // exit code.
  int ExitCode = -1000;
  std::string Out, Error;
};

// Reads a pipe to its end on a thread of its own, so that it cannot fill up
// and stall the writer.
class PipeReader {
 public:
  // The thread starts at once with this object as its argument, so the reader must not be moved or
  // destroyed before Finish.
  explicit PipeReader(HANDLE pipe) : pipe_(pipe) {
    thread_ = UniqueHandle(CreateThread(nullptr, 0, &PipeReader::Read, this, 0, nullptr));
  }
  std::string Finish() {
    // Waits up to 60 seconds for the thread and then returns whatever text_ holds by then.
    WaitForSingleObject(thread_.Get(), 60000);
    return text_;
  }

 private:
  // Reads until ReadFile fails or returns 0 bytes, which on an anonymous pipe happens once every
  // write end is closed.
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

// Moves what the pipe holds now into text, without waiting for more.
void TakeWhatIsThere(HANDLE pipe, std::string& text) {
  // Peeking first means ReadFile is only asked for bytes already in the pipe and never blocks; the
  // loop ends on an empty pipe or a failed read.
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available) {
    std::string chunk(available, '\0');
    DWORD read = 0;
    if (!ReadFile(pipe, chunk.data(), available, &read, nullptr) || !read) return;
    text.append(chunk.data(), read);
  }
}

// Starts the staged program with its stdout and stderr on two separate pipes and collects each
// into ProgramRun.
ProgramRun RunProgram(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  UniqueHandle outRead, outWrite, errorRead, errorWrite;
  CreatePipe(outRead.Put(), outWrite.Put(), &inherit, 0);
  CreatePipe(errorRead.Put(), errorWrite.Put(), &inherit, 0);
  // Only the write ends are inherited; the read ends stay with the test, so the child does not
  // keep them open.
  SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errorRead.Get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = outWrite.Get();
  startup.hStdError = errorWrite.Get();
  const std::wstring path = test::StageFile(L"OrvelMendkit.exe");
  // The command line starts with the quoted path, which the child sees as its first argument even
  // when the path has spaces.
  std::wstring line = L"\"" + path + L"\" " + arguments;
  PROCESS_INFORMATION info{};
  ProgramRun run;
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    return run;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  // Closing the test's copies of the write ends leaves the child's copies as the only writers.
  outWrite.Reset();
  errorWrite.Reset();
  // The pipes are emptied while the program runs and once more after it
  // ended. Their ends are not waited for: a process that the program's run
  // started (Wine's desktop, started again after a repair ended the shell)
  // may hold them long after.
  const ULONGLONG limit = GetTickCount64() + 120000;
  DWORD waited = WAIT_TIMEOUT;
  // Polls every 10 ms, draining both pipes on each pass, for at most 120 seconds; the pass on
  // which the wait succeeds drains them once more after the exit.
  do {
    waited = WaitForSingleObject(process.Get(), 10);
    TakeWhatIsThere(outRead.Get(), run.Out);
    TakeWhatIsThere(errorRead.Get(), run.Error);
  } while (waited == WAIT_TIMEOUT && GetTickCount64() < limit);
  // A program still running at the limit is terminated with code 1000, which then becomes
  // ExitCode.
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.Get(), 1000);
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  run.ExitCode = static_cast<int>(code);
  return run;
}

// The scan's objects by name; fails the test when the output is not the
// promised array.
std::map<std::string, nlohmann::json> ScanByName(const ProgramRun& run) {
  std::map<std::string, nlohmann::json> byName;
  // Parsing with exceptions off returns a discarded value on bad JSON, which is_array rejects.
  const nlohmann::json array = nlohmann::json::parse(run.Out, nullptr, false);
  EXPECT_TRUE(array.is_array()) << run.Out;
  if (!array.is_array()) return byName;
  EXPECT_EQ(array.size(), kCatalogueSize);
  bool present = false;
  for (const nlohmann::json& object : array) {
    // Each object must have exactly these four members, all strings, with a non-empty evidence.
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
  // The scan's exit code is 1 when any problem is present and 0 otherwise.
  EXPECT_EQ(run.ExitCode, present ? 1 : 0) << "the scan's exit code follows what it found";
  return byName;
}

class CommandLine : public ::testing::Test {
 protected:
  // Each test starts with no journal. TearDown removes the DisableTaskMgr policy from both hives
  // and the journal again, so a test that set either does not leak into the next.
  void SetUp() override { test::TempFolder::Remove(JournalFolder()); }
  void TearDown() override {
    RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr");
    RegDeleteValueIn(HKEY_LOCAL_MACHINE, kPolicies, L"DisableTaskMgr");
    test::TempFolder::Remove(JournalFolder());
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

  // "/SCAN" in capitals and "taskmgrdisabled" in lower case below show that switches and names are
  // matched without regard to case.
  const ProgramRun text = RunProgram(L"/SCAN");
  EXPECT_EQ(text.ExitCode, 1);
  EXPECT_NE(text.Out.find("TaskMgrDisabled (Cannot Open Task Manager): present\r\n    DisableTaskMgr is 1"),
            std::string::npos)
      << text.Out;

  const ProgramRun fix = RunProgram(L"/fix taskmgrdisabled");
  EXPECT_EQ(fix.ExitCode, 0) << fix.Out << fix.Error;
  // The run id is read from the output itself and used to build the exact expected text and the
  // journal file name "<run>.txt".
  const std::string run = RunIdIn(fix.Out);
  EXPECT_EQ(fix.Out, "TaskMgrDisabled: Cannot Open Task Manager\r\n"
                     "    You may need to restart your PC after completing the repair.\r\n"
                     "    What changed (run " + run + "; /undo " + run + " puts it back):\r\n"
                     "      Removed value DisableTaskMgr = 1 from "
                     "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\r\n"
                     "    Checked: fixed\r\n");
  EXPECT_TRUE(test::Exists(JournalFolder() + L"\\" + Utf8ToWide(run) + L".txt")) << run;
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr"));

  found = ScanByName(RunProgram(L"/scan /json"));
  EXPECT_EQ(found["TaskMgrDisabled"]["state"], "absent");
}

TEST_F(CommandLine, ARepairThatLeavesTheProblemSaysSo) {
  // The machine's policy is out of the repair's reach: it is still there after it.
  ASSERT_TRUE(RegWriteInteger(HKEY_LOCAL_MACHINE, kPolicies, L"DisableTaskMgr", 1));
  // The HKLM policy stays, so /fix exits 1 and says it changed nothing. In JSON the same result
  // has an empty run id and an empty changes array.
  const ProgramRun fix = RunProgram(L"/fix TaskMgrDisabled");
  EXPECT_EQ(fix.ExitCode, 1);
  EXPECT_NE(fix.Out.find("    This repair changed nothing.\r\n    Still present: DisableTaskMgr is 1 under HKLM\\"),
            std::string::npos)
      << fix.Out;

  const ProgramRun json = RunProgram(L"/fix TaskMgrDisabled /json");
  EXPECT_EQ(json.ExitCode, 1);
  const nlohmann::json array = nlohmann::json::parse(json.Out, nullptr, false);
  ASSERT_TRUE(array.is_array() && array.size() == 1) << json.Out;
  EXPECT_EQ(array[0]["name"], "TaskMgrDisabled");
  EXPECT_EQ(array[0]["state"], "present");
  EXPECT_EQ(array[0]["run"], "");
  EXPECT_EQ(array[0]["changes"], nlohmann::json::array());
}

TEST_F(CommandLine, BadArgumentsChangeNothing) {
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1));
  // Bad arguments exit 2 with the message on stderr and nothing on stdout. "Usage:" follows only
  // argument errors, not an unknown problem name. The policy set first is still 1 afterwards,
  // proving no case ran a repair.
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
  // A hidden popup of the main window's class and the instance mutex stand in for a running
  // instance; /list and /help must still print their output and exit 0.
  HWND running = CreateWindowExW(0, kMainWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(running, nullptr);
  UniqueHandle mutex(CreateInstanceMutex());

  const ProgramRun list = RunProgram(L"/list");
  EXPECT_EQ(list.ExitCode, 0);
  EXPECT_NE(list.Out.find("TaskMgrDisabled\tCannot Open Task Manager\r\n"), std::string::npos) << list.Out;
  size_t lines = 0;
  // Counting '\n' checks exactly one line per catalogue entry.
  for (char c : list.Out) lines += c == '\n';
  EXPECT_EQ(lines, kCatalogueSize);

  const ProgramRun help = RunProgram(L"/help");
  EXPECT_EQ(help.ExitCode, 0);
  // rfind with position 0 tests that the help output begins with the usage line.
  EXPECT_EQ(help.Out.rfind("Usage: OrvelMendkit.exe /scan", 0), 0u) << help.Out;
  DestroyWindow(running);
}

// The state and evidence of one problem in a fresh /scan /json.
std::pair<std::string, std::string> ScanOne(const char* name) {
  auto found = ScanByName(RunProgram(L"/scan /json"));
  return {found[name].value("state", ""), found[name].value("evidence", "")};
}

TEST_F(CommandLine, UndoPutsBackARunAndRefusesWhatALaterRunChangedAgain) {
  // Nothing recorded yet: nothing to undo, and no run of that name.
  ProgramRun none = RunProgram(L"/undo");
  // With an empty journal, a bare /undo is not an error (exit 0), but a named run that does not
  // exist is (exit 2).
  EXPECT_EQ(none.ExitCode, 0);
  EXPECT_EQ(none.Out, "No repair has been recorded yet. Nothing to undo.\r\n");
  EXPECT_EQ(RunProgram(L"/undo /list").Out, "No repair has been recorded yet.\r\n");
  none = RunProgram(L"/undo 20000101-000000-000");
  EXPECT_EQ(none.ExitCode, 2);
  EXPECT_NE(none.Error.find("there is no recorded run \"20000101-000000-000\"; /undo /list shows them. Nothing was "
                            "changed."),
            std::string::npos)
      << none.Error;

  // Two runs on the same value: the policy set to 1, repaired, set to 2, repaired.
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1));
  // The two /fix runs remove the same value, first holding 1 and then 2; their ids must both be
  // found and differ.
  const std::string first = RunIdIn(RunProgram(L"/fix TaskMgrDisabled").Out);
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 2));
  const std::string second = RunIdIn(RunProgram(L"/fix TaskMgrDisabled").Out);
  ASSERT_FALSE(first.empty() || second.empty() || first == second);

  const ProgramRun list = RunProgram(L"/undo /list");
  EXPECT_EQ(list.ExitCode, 0);
  const size_t secondAt = list.Out.find(second + "  "), firstAt = list.Out.find(first + "  ");
  // The newer run must head the list at position 0, with the older one further down.
  EXPECT_TRUE(secondAt == 0 && firstAt != std::string::npos) << "newest first: " << list.Out;
  EXPECT_NE(list.Out.find("  TaskMgrDisabled (Cannot Open Task Manager)  1 changes\r\n"), std::string::npos)
      << list.Out;

  // The older run is refused while the newer one stands; nothing changes.
  const ProgramRun refused = RunProgram(Utf8ToWide("/undo " + first));
  // Undoing the older run while the newer one stands is refused with exit 4, naming the newer run,
  // and the value stays removed.
  EXPECT_EQ(refused.ExitCode, 4);
  EXPECT_NE(refused.Error.find("a later run changed the same places since"), std::string::npos) << refused.Error;
  EXPECT_NE(refused.Error.find("\r\n    " + second + "  "), std::string::npos) << refused.Error;
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr"));

  // /undo takes the newest run; then the older one may go, and each only once.
  const struct {
    // value is DisableTaskMgr after each step. Undoing the newer run brings back 2; undoing the
    // older then brings back 1. Repeating either only reports "undone already" with exit 0, and a
    // bare /undo still picks the newest run.
    std::wstring arguments;
    std::string run, says;
    int value;  // DisableTaskMgr afterwards
  } steps[] = {
      {L"/undo", second, "    Undone:\r\n      Removed value DisableTaskMgr = 2 from HKCU\\", 2},
      {Utf8ToWide("/undo " + first), first, "    Undone:\r\n      Removed value DisableTaskMgr = 1 from HKCU\\", 1},
      {Utf8ToWide("/UNDO " + first), first, "    This repair was undone already.\r\n", 1},
      {L"/undo", second, "    This repair was undone already.\r\n", 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.arguments));
    const ProgramRun undo = RunProgram(step.arguments);
    EXPECT_EQ(undo.ExitCode, 0) << undo.Error;
    EXPECT_EQ(undo.Out.rfind("Run " + step.run + ": TaskMgrDisabled (Cannot Open Task Manager), ", 0), 0u) << undo.Out;
    EXPECT_NE(undo.Out.find(step.says), std::string::npos) << undo.Out;
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), step.value);
  }
  // The last undo left the policy at 1, so the scan finds the problem again.
  EXPECT_EQ(ScanOne("TaskMgrDisabled").first, "present");
  EXPECT_NE(RunProgram(L"/undo /list").Out.find("1 changes  undone\r\n"), std::string::npos);
}

// One problem of the catalogue through the real program: broken, found with
// its evidence, repaired with its changes told, gone, and undone.
struct ProgramCase {
  // One row of the table below: Break must return true, and CleanUp puts the system back for the
  // rows after it.
  const char* Name;
  std::function<bool()> Break;
  const char* Evidence;  // a part of the evidence while the problem is present
  const char* Change;    // a part of what /fix says it changed
  const char* Undone;    // a part of the evidence after /undo; null: the problem stays gone
  std::function<void()> CleanUp;
};

TEST_F(CommandLine, EachProblemFoundRepairedAndUndoneThroughTheProgram) {
  using namespace test;
  // IconArrow and DesktopIconError each appear twice, broken in two different places. The 300 MB
  // cache has no Undone text because its removal cannot be taken back. SoftLinkError is cleaned up
  // by running the program's own /fix.
  const ProgramCase cases[] = {
      {"TaskMgrDisabled", [] { return RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1); },
       "DisableTaskMgr is 1 under HKCU\\", "Removed value DisableTaskMgr = 1 from HKCU\\",
       "DisableTaskMgr is 1 under HKCU\\",
       [] { RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr"); }},
      {"RegeditorDisabled", [] { return RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools", 2); },
       "DisableRegistryTools is 2 under HKCU\\", "Removed value DisableRegistryTools = 2 from HKCU\\",
       "DisableRegistryTools is 2 under HKCU\\",
       [] { RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools"); }},
      {"IETitleError",
       [] { return RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window Title", L"Brought to you by Adware"); },
       "\"Brought to you by Adware\"",
       "Changed value Window Title in HKCU\\Software\\Microsoft\\Internet Explorer\\Main from \"Brought to you by "
       "Adware\" to \"Windows Internet Explorer\"",
       "\"Brought to you by Adware\"", [] { RegDeleteValueIn(HKEY_CURRENT_USER, kIEMain, L"Window Title"); }},
      {"IESmall", [] { return WritePlacement(100, 80); }, "only 100 x 80 pixels",
       "Removed value Window_Placement = ", "only 100 x 80 pixels",
       [] { RegDeleteValueIn(HKEY_CURRENT_USER, kIEMain, L"Window_Placement"); }},
      {"IconArrow", [] { return RegDeleteValueIn(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut"); },
       "IsShortcut is missing under HKCR\\lnkfile.", "Added value IsShortcut = \"\" to HKCR\\lnkfile",
       "IsShortcut is missing under HKCR\\lnkfile.",
       [] { RegWriteString(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut", L""); }},
      {"IconArrow", [] { return RegWriteString(HKEY_LOCAL_MACHINE, kShellIcons, L"29", L"C:\\blank.ico,0"); },
       "replaced by \"C:\\blank.ico,0\"",
       "Removed key HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Icons with everything in it",
       "replaced by \"C:\\blank.ico,0\"", [] { RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kShellIcons); }},
      {"DesktopIconError", [] { return RegWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"txtfile"); },
       "registered as \"txtfile\"", "Changed value (Default) in HKCR\\.lnk from \"txtfile\" to \"lnkfile\"",
       "registered as \"txtfile\"",
       [] { RegWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"lnkfile"); }},
      {"DesktopIconError", [] { return WriteTextFile(IconCache(), std::string(8192, '\0')); },
       "begins with nothing but zero bytes", "Removed file ",
       "begins with nothing but zero bytes", [] { DeleteFileW(IconCache().c_str()); }},
      // A cache past the size kept for undo is removed for good.
      {"TaskbarIconError", [] { return WriteSizedFile(IconCache(), 300ll << 20); }, "is 300 MB",
       "(too large to keep a copy: cannot be undone)", nullptr, [] { DeleteFileW(IconCache().c_str()); }},
      // The association file is imported by the registry editor; every key
      // and value it changes is recorded first, so the undo brings back the
      // user's own (here broken) choice.
      {"SoftLinkError",
       [] {
         // Taking away the open commands of the IE.* classes, then pointing the http choice at a
         // class with none, makes http links have no open command.
         for (const wchar_t* key : {L"IE.FTP", L"IE.HTTP", L"IE.HTTPS"})
           RegDeleteValueIn(HKEY_CLASSES_ROOT, std::wstring(key) + L"\\shell\\open\\command", L"");
         return RegWriteString(HKEY_CURRENT_USER, kHttpChoice, L"Progid", L"OmkNoSuch.Url");
       },
       "http links have no open command (HKCR\\OmkNoSuch.Url\\shell\\open\\command).", "OmkNoSuch.Url",
       "http links have no open command (HKCR\\OmkNoSuch.Url\\shell\\open\\command).",
       [] { RunProgram(L"/fix SoftLinkError"); }},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // ASSERT ends the whole test when a break cannot be applied, since every later step would then
    // test nothing.
    ASSERT_TRUE(c.Break());
    auto [state, evidence] = ScanOne(c.Name);
    EXPECT_EQ(state, "present");
    EXPECT_NE(evidence.find(c.Evidence), std::string::npos) << evidence;

    const ProgramRun fix = RunProgram(Utf8ToWide(std::string("/fix ") + c.Name));
    EXPECT_EQ(fix.ExitCode, 0) << fix.Out << fix.Error;
    // The reported change must come before the "Checked: fixed" line.
    const size_t changeAt = fix.Out.find(c.Change), checkedAt = fix.Out.find("\r\n    Checked: fixed\r\n");
    EXPECT_TRUE(changeAt != std::string::npos && checkedAt != std::string::npos && changeAt < checkedAt)
        << "the changes come before the check: " << fix.Out;
    const std::string run = RunIdIn(fix.Out);
    EXPECT_EQ(ScanOne(c.Name).first, "absent");

    const ProgramRun undo = RunProgram(L"/undo");
    EXPECT_EQ(undo.ExitCode, 0) << undo.Out << undo.Error;
    EXPECT_EQ(undo.Out.rfind("Run " + run + ": " + c.Name, 0), 0u) << undo.Out;
    // The undo must mention the same change, either as taken back or as one that cannot be.
    EXPECT_NE(undo.Out.find(c.Change), std::string::npos) << "taken back, or told it cannot be: " << undo.Out;
    std::tie(state, evidence) = ScanOne(c.Name);
    EXPECT_EQ(state, c.Undone ? "present" : "absent") << undo.Out;
    if (c.Undone) {
      EXPECT_NE(evidence.find(c.Undone), std::string::npos) << evidence;
    }
    c.CleanUp();
  }
  // After every row's CleanUp, no problem of the catalogue may be left present.
  for (const auto& [name, object] : ScanByName(RunProgram(L"/scan /json")))
    EXPECT_NE(object.value("state", ""), "present") << name << " is not clean after the cases";
}

// The command line run in this process for the staged program's folder,
// with its rights played by the test, its output caught.
struct HereRun {
  int ExitCode = -1000;
  std::string Out;
};

// Runs RunCommandLine inside this process with a chosen host, its stdout and stderr both on one
// non-inherited pipe. The reader starts before the run so the pipe cannot fill and stall it. The
// handles are put back before the write end is closed, and that close ends the reader's loop.
HereRun RunHere(const std::vector<std::wstring>& arguments, const CommandLineHost& host) {
  SECURITY_ATTRIBUTES plain{sizeof(plain), nullptr, FALSE};
  UniqueHandle read, write;
  HereRun run;
  if (!CreatePipe(read.Put(), write.Put(), &plain, 0)) return run;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), error = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, write.Get());
  SetStdHandle(STD_ERROR_HANDLE, write.Get());
  PipeReader reader(read.Get());
  run.ExitCode = RunCommandLine(arguments, host);
  SetStdHandle(STD_OUTPUT_HANDLE, out);
  SetStdHandle(STD_ERROR_HANDLE, error);
  write.Reset();
  run.Out = reader.Finish();
  return run;
}

TEST_F(CommandLine, WithoutAdministratorRightsNothingIsAskedOrChanged) {
  std::vector<std::wstring> prompts;
  int promptAnswer = 0;
  CommandLineHost user;
  user.ProgramFolder = test::WinePath(OMK_STAGE_DIR_LINUX) + L"\\";
  user.IsElevated = [] { return false; };
  // RunElevated records the parameters it is asked for and answers promptAnswer, so the test
  // decides whether a prompt is granted.
  user.RunElevated = [&](const std::wstring& parameters) {
    prompts.push_back(parameters);
    return promptAnswer;
  };
  // The arrow's class is the machine's; the policy is the user's own.
  ASSERT_TRUE(RegDeleteValueIn(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut"));
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1));
  auto untouched = [] {
    return !RegValueExists(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut") &&
           RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0) == 1 &&
           LoadJournalRuns(JournalFolder()).empty();
  };

  // Mixing a user problem with a machine problem fails as a whole: exit 3, no prompt, and not even
  // the user's policy is changed.
  HereRun run = RunHere({L"/fix", L"TaskMgrDisabled", L"IconArrow"}, user);
  EXPECT_EQ(run.ExitCode, 3);
  EXPECT_NE(run.Out.find("repairing IconArrow needs administrator rights; run it from an elevated prompt or add "
                         "/elevate. Nothing was changed."),
            std::string::npos)
      << run.Out;
  EXPECT_TRUE(prompts.empty()) << "asked for rights without /elevate";
  EXPECT_TRUE(untouched()) << "not even the user's own part was repaired";

  // /elevate asks once, for the same run without it, and answers the
  // elevated run's exit code; a refused prompt is exit code 3.
  const struct {
    // With /ELEVATE the prompt is asked once, for the other arguments each quoted and without
    // /ELEVATE. Answer 1 gives exit 1 (the elevated run's own exit code), while -1 (refused) gives
    // exit 3; nothing changes either way.
    int answer, exitCode;
  } prompted[] = {{1, 1}, {-1, 3}};
  for (const auto& p : prompted) {
    prompts.clear();
    promptAnswer = p.answer;
    run = RunHere({L"/fix", L"IconArrow", L"/ELEVATE"}, user);
    EXPECT_EQ(run.ExitCode, p.exitCode) << run.Out;
    EXPECT_EQ(prompts, std::vector<std::wstring>{L"\"/fix\" \"IconArrow\""});
    EXPECT_TRUE(untouched());
  }
  // The run checked here is the loop's last, the refused prompt.
  EXPECT_NE(run.Out.find("administrator rights were not granted. Nothing was changed."), std::string::npos) << run.Out;

  // The user's own policy needs no rights: repaired here, without a prompt.
  prompts.clear();
  run = RunHere({L"/fix", L"TaskMgrDisabled"}, user);
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_TRUE(prompts.empty());
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr"));

  // Undoing the machine's repair needs the rights again.
  const ProgramRun fix = RunProgram(L"/fix IconArrow");
  // The staged program, started by the test, repairs IconArrow. An in-process /undo without rights
  // then stops with exit 3 and no prompt, and the value stays restored until the staged program's
  // own /undo removes it again.
  ASSERT_EQ(fix.ExitCode, 0) << fix.Out;
  const std::string arrowRun = RunIdIn(fix.Out);
  run = RunHere({L"/undo"}, user);
  EXPECT_EQ(run.ExitCode, 3);
  EXPECT_NE(run.Out.find("undoing run " + arrowRun + " needs administrator rights"), std::string::npos) << run.Out;
  EXPECT_TRUE(prompts.empty());
  EXPECT_TRUE(RegValueExists(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut")) << "the undo went ahead";
  EXPECT_EQ(RunProgram(L"/undo").ExitCode, 0);
  EXPECT_FALSE(RegValueExists(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut"));
  // The value is written back so HKCR is not left broken for later tests.
  RegWriteString(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut", L"");
}

TEST(CommandLineJournal, UndoReportTellsWhatWasTakenBackAndWhatWasNot) {
  // Exercises UndoReport without any registry. The first outcome has 1 restored, the added value
  // not restored, and the action and the copy-less file irreversible. The second shows that
  // restored changes are listed newest first, the reverse of Entries.
  ChangeEntry removed, added, file, tool;
  removed.Kind = added.Kind = ChangeKind::Value;
  removed.Root = added.Root = L"HKCU";
  removed.Path = added.Path = L"Software\\Omk";
  removed.Name = L"A";
  // The bytes are the little-endian REG_DWORD 1, shown as "= 1". The REG_SZ bytes below are UTF-16
  // "on" with its terminator, shown as "= \"on\"".
  removed.Before = {true, REG_DWORD, {1, 0, 0, 0}};
  added.Name = L"B";
  added.After = {true, REG_SZ, {'o', 0, 'n', 0, 0, 0}};
  file.Kind = ChangeKind::File;
  file.Path = L"C:\\big.db";  // no copy kept
  tool.Kind = ChangeKind::Action;
  tool.Name = L"command";
  tool.Path = L"ipconfig /flushdns";
  ChangeRun run;
  run.Entries = {removed, file, tool, added};
  UndoOutcome outcome;
  outcome.Restored = 1;
  outcome.NotRestored = {added};
  outcome.Irreversible = {tool, file};
  EXPECT_EQ(UndoReport(run, outcome),
            L"    Undone:\r\n"
            L"      Removed value A = 1 from HKCU\\Software\\Omk\r\n"
            L"    1 changes were put back. These could not be restored:\r\n"
            L"      Added value B = \"on\" to HKCU\\Software\\Omk\r\n"
            L"    2 actions cannot be undone and were left as they are.\r\n"
            L"      Ran ipconfig /flushdns (cannot be undone)\r\n"
            L"      Removed file C:\\big.db (too large to keep a copy: cannot be undone)\r\n");
  outcome = {};
  outcome.Restored = 2;
  run.Entries = {removed, added};
  EXPECT_EQ(UndoReport(run, outcome),
            L"    Undone:\r\n"
            L"      Added value B = \"on\" to HKCU\\Software\\Omk\r\n"
            L"      Removed value A = 1 from HKCU\\Software\\Omk\r\n"
            L"    2 changes were put back.\r\n");
}

}  // namespace
}  // namespace omk
