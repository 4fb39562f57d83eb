// The performance repairs: the sibling product started with a stand-in that
// starts a child and exits, the startup inventory against real registry
// values, startup folders and Task Scheduler 1.0 tasks, and the service
// start types against real services.
#include <gtest/gtest.h>

#include <windows.h>
#include <initguid.h>
#include <mstask.h>
#include <shlobj.h>

#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "repair/FixRoutines.h"
#include "repair/PerformanceRepairs.h"
#include "platform/win/Registry.h"
#include "platform/win/Services.h"
#include "repair/TStartupHelper.h"
#include "repair/tests/RepairRun.h"
#include "repair/uPCFixHelper.h"

namespace omk {
namespace {

const wchar_t kSweepKey[] = L"SOFTWARE\\Orvelsoft\\OrvelSweepsuite";
const wchar_t kSweepKey32[] = L"SOFTWARE\\WOW6432Node\\Orvelsoft\\OrvelSweepsuite";

TEST(RunSweepsuite, StartsTheProductFromThe32BitRegistrationAndWaitsForItsChild) {
  test::TempFolder folder(L"omk_sweepsuite");
  const std::wstring program = folder / L"OrvelSweepsuite.exe";
  ASSERT_TRUE(CopyFileW(test::HelperPath(L"system_probe.exe").c_str(), program.c_str(), FALSE));
  // Removes any native-view registration, so the folder can only come from the WOW6432Node value
  // written next.
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kSweepKey);
  RegWriteString(HKEY_LOCAL_MACHINE, kSweepKey32, L"path", folder.Path());
  EXPECT_EQ(SweepsuiteFolder(), folder.Path());

  TFixObject issue;
  EXPECT_TRUE(RunSweepsuite(issue, SweepsuiteMode::BootStartup));
  // The stand-in exits at once; its child writes this file after a pause.
  EXPECT_TRUE(test::Exists(folder / L"done--BootStartup.txt")) << "returned before the child ended";
  // The mode name becomes a dash switch after the quoted program path, e.g. BootStartup gives
  // "\"<folder>\\OrvelSweepsuite.exe\" -BootStartup".
  EXPECT_EQ(issue.ProcessWaiter->CommandLine(), L"\"" + program + L"\" -BootStartup");

  // The same TFixObject is reused; each mode writes its own marker, so the file name shows which
  // switch reached the child.
  EXPECT_TRUE(RunSweepsuite(issue, SweepsuiteMode::OneKeyClean));
  EXPECT_TRUE(test::Exists(folder / L"done--OneKeyClean.txt"));

  // Its main window already open: nothing is started.
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  // A window of class TFrmOSMain is what RunSweepsuite looks for to decide the product is already
  // open.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = L"TFrmOSMain";
  RegisterClassW(&windowClass);
  HWND main = CreateWindowExW(0, L"TFrmOSMain", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  // The old marker is removed first, so its absence after the call proves that no child ran.
  DeleteFileW((folder / L"done--OneKeyClean.txt").c_str());
  EXPECT_FALSE(RunSweepsuite(issue, SweepsuiteMode::OneKeyClean));
  EXPECT_FALSE(test::Exists(folder / L"done--OneKeyClean.txt"));
  DestroyWindow(main);
  DestroyWindow(window);

  // A folder that is gone counts as not installed.
  RegWriteString(HKEY_LOCAL_MACHINE, kSweepKey32, L"path", folder.Path() + L"\\gone");
  // A registered path to a folder that does not exist yields an empty folder, and RunSweepsuite
  // then returns false.
  EXPECT_EQ(SweepsuiteFolder(), L"");
  EXPECT_FALSE(RunSweepsuite(issue, SweepsuiteMode::OneKeyClean));
  // Removes the whole parent key the test created under WOW6432Node, not just the product's
  // subkey.
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Orvelsoft");
}

// ---- startup inventory

const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The Run key as 32-bit programs see it under HKLM; entries here are collected like those in the
// native key.
const wchar_t kRun32[] = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// The "load" value under this key is a startup entry too; its display name is the program's file
// name.
const wchar_t kLoadKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

// Builds a .lnk through IShellLinkW and saves it with IPersistFile. The result is false only if
// creation, the interface query or the save fails; SetPath and SetArguments results are not
// checked. It runs inside StartupTest, whose com_ member is constructed before any test body.
bool SaveShortcut(const std::wstring& link, const std::wstring& target, const std::wstring& arguments) {
  ComPtr<IShellLinkW> shellLink;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(shellLink.Put()))))
    return false;
  shellLink->SetPath(target.c_str());
  shellLink->SetArguments(arguments.c_str());
  ComPtr<IPersistFile> file;
  return SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) &&
         SUCCEEDED(file->Save(link.c_str(), TRUE));
}

// Creates a Task Scheduler 1.0 task that runs program with "/quiet" on a single trigger of the
// given type. The result is false if any COM step fails.
bool SaveTask(const wchar_t* name, TASK_TRIGGER_TYPE type, const std::wstring& program) {
  ComPtr<ITaskScheduler> scheduler;
  if (FAILED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                              reinterpret_cast<void**>(scheduler.Put()))))
    return false;
  // Deleting first lets NewWorkItem succeed when a task of this name is left over from an earlier
  // run; the delete's own failure is ignored.
  scheduler->Delete(name);
  ComPtr<ITask> task;
  if (FAILED(scheduler->NewWorkItem(name, CLSID_CTask, IID_ITask, reinterpret_cast<IUnknown**>(task.Put()))))
    return false;
  task->SetApplicationName(program.c_str());
  task->SetParameters(L"/quiet");
  WORD index = 0;
  ComPtr<ITaskTrigger> trigger;
  if (FAILED(task->CreateTrigger(&index, trigger.Put()))) return false;
  TASK_TRIGGER data{};
  data.cbTriggerSize = sizeof(data);
  data.wBeginYear = 2020;
  data.wBeginMonth = 1;
  data.wBeginDay = 1;
  data.TriggerType = type;
  // A daily trigger needs a nonzero interval; the logon trigger does not use the Type union.
  if (type == TASK_TIME_TRIGGER_DAILY) data.Type.Daily.DaysInterval = 1;
  if (FAILED(trigger->SetTrigger(&data))) return false;
  ComPtr<IPersistFile> file;
  return SUCCEEDED(task->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) &&
         SUCCEEDED(file->Save(nullptr, TRUE));
}

// Activate succeeds only when a task of that name is stored, so this reports whether the repair
// deleted it.
bool TaskExists(const wchar_t* name) {
  ComPtr<ITaskScheduler> scheduler;
  ComPtr<ITask> task;
  return SUCCEEDED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                    reinterpret_cast<void**>(scheduler.Put()))) &&
         SUCCEEDED(scheduler->Activate(name, IID_ITask, reinterpret_cast<IUnknown**>(task.Put())));
}

// The user's startup folder comes from "User Shell Folders"; the shell copies
// it into "Shell Folders" (which the collection reads) whenever it looks the
// folder up, so the test points both at its own folder.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // saved_[0] holds the "User Shell Folders" value and saved_[1] the "Shell Folders" value;
    // TearDown writes them back in that order.
    saved_ = {ReadRaw(kUserShellFolders), ReadRaw(kShellFolders)};
    WriteRaw(kUserShellFolders, {REG_EXPAND_SZ, folder_.Path()});
    WriteRaw(kShellFolders, {REG_SZ, folder_.Path()});
    // The target sits beside the startup folder, not in it, so the collection never lists the
    // target file itself.
    target_ = folder_.Path() + L"_target.exe";
    ASSERT_TRUE(test::WriteTextFile(target_, "MZ"));
  }
  void TearDown() override {
    WriteRaw(kUserShellFolders, saved_[0]);
    WriteRaw(kShellFolders, saved_[1]);
    DeleteFileW(target_.c_str());
  }
  // Type REG_NONE marks a value that was absent; WriteRaw turns that back into a deletion.
  struct Value {
    DWORD Type;
    std::wstring Text;
  };
  // RRF_NOEXPAND keeps %variables% unexpanded, so a REG_EXPAND_SZ value is restored exactly. The
  // size is one character short of the zeroed buffer, so the text always ends in a null. Any read
  // failure is reported as REG_NONE.
  static Value ReadRaw(const wchar_t* key) {
    wchar_t data[MAX_PATH * 2] = {};
    DWORD size = sizeof(data) - sizeof(wchar_t), type = REG_NONE;
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"Startup", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type,
                     data, &size) != ERROR_SUCCESS)
      return {REG_NONE, L""};
    return {type, data};
  }
  // Creates the key if needed. The byte count includes the terminating null: e.g. "C:\\x" (4
  // characters) is written as (4+1)*2 = 10 bytes.
  static void WriteRaw(const wchar_t* key, const Value& value) {
    UniqueRegKey handle;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, handle.Put(), nullptr) !=
        ERROR_SUCCESS)
      return;
    if (value.Type == REG_NONE) {
      RegDeleteValueW(handle.Get(), L"Startup");
      return;
    }
    RegSetValueExW(handle.Get(), L"Startup", 0, value.Type, reinterpret_cast<const BYTE*>(value.Text.c_str()),
                   static_cast<DWORD>((value.Text.size() + 1) * sizeof(wchar_t)));
  }
  // Members are built in declaration order, so COM is set up before the folder and torn down after
  // everything else.
  ComInit com_;
  test::TempFolder folder_{L"omk_startup"};
  std::vector<Value> saved_;
  std::wstring target_;
};

// Linear search by DisplayName; returns the first match, or nullptr when no item has that name.
const TStartupItem* Find(const TStartupHelper& helper, const std::wstring& name) {
  for (int i = 0; i < helper.Count(); ++i)
    if (helper.Item(i)->DisplayName == name) return helper.Item(i);
  return nullptr;
}

// Kind 0 marks a registry value, 1 a file in a startup folder and 2 a task. Every kind is planted,
// and then the repair must delete exactly what was collected.
TEST_F(StartupTest, CollectsEveryKindAndTheRenewRepairDeletesWhatItCollected) {
  RegWriteString(HKEY_CURRENT_USER, kRun, L"OmkTool", L"\"C:\\tools\\tool.exe\" /min");
  // A value holding only spaces is neither collected nor deleted.
  RegWriteString(HKEY_CURRENT_USER, kRun, L"OmkBlank", L"  ");
  RegWriteString(HKEY_LOCAL_MACHINE, kRun32, L"OmkTool32", L"C:\\tools32\\t.exe");
  RegWriteString(HKEY_CURRENT_USER, kLoadKey, L"load", L"C:\\dir\\loader.exe");
  ASSERT_TRUE(test::WriteTextFile(folder_ / L"start.bat", "@echo off"));
  // The common startup folder of the test machine itself, listed after the user's.
  wchar_t common[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_STARTUP, TRUE));
  const std::wstring commonFile = std::wstring(common) + L"\\OmkCommon.exe";
  ASSERT_TRUE(test::WriteTextFile(commonFile, "MZ"));
  // A hidden system file and a subfolder in the startup folder are both skipped.
  ASSERT_TRUE(test::WriteTextFile(folder_ / L"desktop.ini", "[x]", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  CreateDirectoryW((folder_ / L"sub").c_str(), nullptr);
  ASSERT_TRUE(SaveShortcut(folder_ / L"good.lnk", target_, L"-tray"));
  // The shortcut's target is deleted after saving, leaving a dangling shortcut that must not be
  // collected.
  const std::wstring missing = folder_.Path() + L"_missing.exe";
  ASSERT_TRUE(test::WriteTextFile(missing, "MZ"));
  ASSERT_TRUE(SaveShortcut(folder_ / L"gone.lnk", missing, L""));
  DeleteFileW(missing.c_str());
  // Only the logon task counts as startup; the daily task is ignored.
  ASSERT_TRUE(SaveTask(L"OmkLogon", TASK_EVENT_TRIGGER_AT_LOGON, target_));
  ASSERT_TRUE(SaveTask(L"OmkDaily", TASK_TIME_TRIGGER_DAILY, target_));

  TStartupHelper helper;
  helper.CollectStartupEntries();
  const TStartupItem* tool = Find(helper, L"OmkTool");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->Kind, 0);
  EXPECT_EQ(tool->ValueData, L"\"C:\\tools\\tool.exe\" /min");
  EXPECT_EQ(Find(helper, L"OmkBlank"), nullptr);
  EXPECT_NE(Find(helper, L"OmkTool32"), nullptr);
  // The display name of the "load" entry comes from its path, not from the value name.
  const TStartupItem* load = Find(helper, L"loader.exe");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->ValueName, L"load");
  // Folder entries are named without their extension (OmkCommon.exe gives "OmkCommon"), and Folder
  // ends with a backslash.
  const TStartupItem* commonItem = Find(helper, L"OmkCommon");
  ASSERT_NE(commonItem, nullptr);
  EXPECT_EQ(commonItem->Folder, std::wstring(common) + L"\\");
  const TStartupItem* batch = Find(helper, L"start");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Kind, 1);
  EXPECT_EQ(batch->Folder, folder_.Path() + L"\\");
  // The user's folder entries are expected before the common folder's.
  EXPECT_LT(batch, commonItem) << "the user's folder comes first";
  const TStartupItem* good = Find(helper, L"good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->TargetPath, target_);
  EXPECT_EQ(good->TargetArguments, L"-tray");
  EXPECT_EQ(Find(helper, L"gone"), nullptr);
  EXPECT_EQ(Find(helper, L"desktop"), nullptr);
  EXPECT_EQ(Find(helper, L"sub"), nullptr);
  bool logonTask = false, dailyTask = false;
  for (int i = 0; i < helper.Count(); ++i) {
    const TStartupItem* item = helper.Item(i);
    if (item->Kind != 2) continue;
    if (item->TaskName == L"OmkLogon") {
      logonTask = true;
      EXPECT_EQ(item->DisplayName, L"OmkLogon");
      EXPECT_EQ(item->ProgramPath, target_);
      EXPECT_EQ(item->Parameters, L"/quiet");
    }
    if (item->TaskName == L"OmkDaily") dailyTask = true;
  }
  EXPECT_TRUE(logonTask);
  EXPECT_FALSE(dailyTask);

  // Each collected entry must be gone afterwards, while the blank value, the dangling shortcut,
  // desktop.ini and the daily task stay.
  DisableAllStartupEntries();
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kRun, L"OmkTool"));
  EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kRun, L"OmkBlank"));
  EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kRun32, L"OmkTool32"));
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kLoadKey, L"load"));
  EXPECT_FALSE(test::Exists(folder_ / L"start.bat"));
  EXPECT_FALSE(test::Exists(commonFile));
  EXPECT_FALSE(test::Exists(folder_ / L"good.lnk"));
  EXPECT_TRUE(test::Exists(target_)) << "the shortcut's target stays";
  EXPECT_TRUE(test::Exists(folder_ / L"gone.lnk"));
  EXPECT_TRUE(test::Exists(folder_ / L"desktop.ini"));
  EXPECT_FALSE(TaskExists(L"OmkLogon"));
  EXPECT_TRUE(TaskExists(L"OmkDaily"));

  // The test removes the leftovers that the repair rightly kept.
  RegDeleteValueIn(HKEY_CURRENT_USER, kRun, L"OmkBlank");
  ComPtr<ITaskScheduler> scheduler;
  CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                   reinterpret_cast<void**>(scheduler.Put()));
  if (scheduler) scheduler->Delete(L"OmkDaily");
}

// Two programs placed in the Windows folder for a test: one of Microsoft
// (the tray of Windows' security centre plays it) and one of another maker.
struct ProgramsInWindowsFolder {
  // Places the two helper programs in the Windows folder under tray names; the destructor deletes
  // them again.
  ProgramsInWindowsFolder() {
    CopyFileW(test::HelperPath(L"system_maker_stub.exe").c_str(), Windows.c_str(), FALSE);
    CopyFileW(test::HelperPath(L"system_test_service.exe").c_str(), Vendor.c_str(), FALSE);
  }
  ~ProgramsInWindowsFolder() {
    DeleteFileW(Windows.c_str());
    DeleteFileW(Vendor.c_str());
  }
  // Copying into the Windows folder can fail, so tests check this before relying on the files.
  bool Ready() const { return test::Exists(Windows) && test::Exists(Vendor); }
  // These are initialised before the constructor body runs, so the paths are ready for CopyFileW.
  const std::wstring Windows = WindowsFolder() + L"\\OmkSecurityTray.exe";
  const std::wstring Vendor = WindowsFolder() + L"\\OmkVendorTray.exe";
};

// Entries are kept only for the Microsoft-made program inside the Windows folder, whether written
// through %windir% or quoted with arguments, and for every RunOnce value whatever it points at.
// The vendor program in the Windows folder, the Microsoft program elsewhere and a rundll32 line
// are deleted.
TEST_F(StartupTest, RenewKeepsWhatWindowsNeedsAndDeletesTheRest) {
  const wchar_t kRunOnce[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  const wchar_t kRunOnce32[] = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  ProgramsInWindowsFolder programs;
  ASSERT_TRUE(programs.Ready());
  // The same Microsoft-made file outside the Windows folder; the maker alone is not enough for it
  // to be kept.
  const std::wstring elsewhere = folder_.Path() + L"_maker.exe";
  ASSERT_TRUE(CopyFileW(test::HelperPath(L"system_maker_stub.exe").c_str(), elsewhere.c_str(), FALSE));
  const struct {
    HKEY root;
    const wchar_t* key;
    const wchar_t* name;
    std::wstring data;
    bool kept;
  } values[] = {
      // Written the way Windows writes its own tray entry.
      {HKEY_LOCAL_MACHINE, kRun, L"OmkSecurityHealth", L"%windir%\\OmkSecurityTray.exe", true},
      {HKEY_CURRENT_USER, kRun, L"OmkWindowsQuoted", L"\"" + programs.Windows + L"\" -tray", true},
      {HKEY_CURRENT_USER, kRunOnce, L"OmkSetupContinues", L"\"C:\\setup\\setup.exe\" /continue", true},
      {HKEY_LOCAL_MACHINE, kRunOnce32, L"OmkSetupContinues32", L"C:\\setup32\\setup.exe", true},
      {HKEY_CURRENT_USER, kRun, L"OmkVendorInWindows", L"\"" + programs.Vendor + L"\" /tray", false},
      {HKEY_CURRENT_USER, kRun, L"OmkMicrosoftElsewhere", L"\"" + elsewhere + L"\"", false},
      {HKEY_CURRENT_USER, kRun, L"OmkThroughRundll", L"rundll32.exe " + folder_.Path() + L"_third.dll,Start", false},
  };
  for (const auto& v : values) ASSERT_TRUE(RegWriteString(v.root, v.key, v.name, v.data)) << v.name;
  // The same rule is applied to shortcuts and logon tasks: the Windows-folder Microsoft program
  // survives and the vendor one goes.
  ASSERT_TRUE(SaveShortcut(folder_ / L"WindowsTray.lnk", programs.Windows, L""));
  ASSERT_TRUE(SaveShortcut(folder_ / L"VendorTray.lnk", programs.Vendor, L""));
  ASSERT_TRUE(SaveTask(L"OmkWindowsLogon", TASK_EVENT_TRIGGER_AT_LOGON, programs.Windows));
  ASSERT_TRUE(SaveTask(L"OmkVendorLogon", TASK_EVENT_TRIGGER_AT_LOGON, programs.Vendor));

  DisableAllStartupEntries();
  // Each value is checked and then removed, whichever way the check went.
  for (const auto& v : values) {
    EXPECT_EQ(RegValueExists(v.root, v.key, v.name), v.kept) << v.name;
    RegDeleteValueIn(v.root, v.key, v.name);
  }
  EXPECT_TRUE(test::Exists(folder_ / L"WindowsTray.lnk"));
  EXPECT_FALSE(test::Exists(folder_ / L"VendorTray.lnk"));
  EXPECT_TRUE(TaskExists(L"OmkWindowsLogon"));
  EXPECT_FALSE(TaskExists(L"OmkVendorLogon"));

  ComPtr<ITaskScheduler> scheduler;
  CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                   reinterpret_cast<void**>(scheduler.Put()));
  // Only the kept task needs cleanup; the repair already deleted the vendor task.
  if (scheduler) scheduler->Delete(L"OmkWindowsLogon");
  DeleteFileW(elsewhere.c_str());
}

// ---- services

TEST(SetServicesToManual, OnlyAutomaticServicesOfOtherMakersBecomeManual) {
  ProgramsInWindowsFolder programs;
  ASSERT_TRUE(programs.Ready());
  // expected is the resulting start type: 2 is automatic, 3 manual (demand) and 4 disabled.
  struct Case {
    const wchar_t* name;
    std::wstring path;
    DWORD start;
    int expected;
  } cases[] = {
      {L"OmkOtherMaker", test::HelperPath(L"system_test_service.exe"), SERVICE_AUTO_START, 3},
      {L"OmkOtherManual", test::HelperPath(L"system_test_service.exe"), SERVICE_DISABLED, 4},
      {L"OmkWindowsMaker", test::HelperPath(L"system_maker_stub.exe"), SERVICE_AUTO_START, 2},
      {L"OmkNoVersion", test::HelperPath(L"system_probe.exe"), SERVICE_AUTO_START, 2},
      {L"OmkHosted", L"C:\\windows\\system32\\svchost.exe -k omk", SERVICE_AUTO_START, 2},
      {L"OmkWindowsOwn", programs.Windows, SERVICE_AUTO_START, 2},
      {L"OmkOtherInWindows", programs.Vendor, SERVICE_AUTO_START, 3},
  };
  // Every other service of the test machine keeps its start type afterwards.
  std::vector<TServiceInfo> before;
  // A snapshot of every service, used at the end to undo any change the repair made outside the
  // test services.
  ASSERT_TRUE(ListServices(before));
  for (const Case& c : cases) {
    // Any leftover service of the same name is deleted before the test one is created.
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    {
      UniqueServiceHandle old(OpenServiceW(manager.Get(), c.name, DELETE));
      if (old) DeleteService(old.Get());
    }  // closed: a service is gone only when its last handle is
    ASSERT_TRUE(CreateServiceEntry(c.path, c.name, c.name, c.start)) << c.name;
  }
  // Only the automatic services whose program is not Microsoft-made become manual. A disabled
  // service stays disabled. A program without version data, a svchost-hosted service and the
  // Microsoft program in the Windows folder stay automatic.
  SetServicesToManual();
  // Checks each test service and then deletes it.
  for (const Case& c : cases) {
    EXPECT_EQ(ServiceStartType(c.name), c.expected) << c.name;
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    UniqueServiceHandle service(OpenServiceW(manager.Get(), c.name, DELETE));
    if (service) DeleteService(service.Get());
  }
  // Restores only services whose start type differs from the snapshot, passing the recorded
  // description back.
  for (const TServiceInfo& service : before)
    if (ServiceStartType(service.ServiceName) != service.StartType)
      SetServiceStartType(service.ServiceName, service.StartType, service.Description);
}

// FixLowerMem opens other processes; any handle it leaves open shows up as a difference in this
// process's handle count.
TEST(TrimAllWorkingSets, ClosesEveryProcessHandleItOpens) {
  DWORD before = 0, after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  TFixObject issue;
  EXPECT_TRUE(FixLowerMem(issue));
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace omk
