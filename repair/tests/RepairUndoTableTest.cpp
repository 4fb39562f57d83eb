// Every repair of the catalogue, as one table: the places it touches are
// prepared in the state it acts on and taken down, the repair runs through
// the engine with its change journal (console tools, shell processes and the
// device installer played by the seams, since they would change the test
// machine or Wine lacks them), the run is undone, and every place must be as
// it was. What cannot be undone must be in the journal as an action.
#include <gtest/gtest.h>

#include <windows.h>
#include <initguid.h>
#include <mstask.h>
#include <shlobj.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/Registry.h"
#include "platform/win/TextFile.h"
#include "platform/tests/win/SystemTestSupport.h"
#include "repair/ChangeUndo.h"
#include "platform/win/Handles.h"
#include "platform/win/Services.h"
#include "repair/JournaledRegistry.h"
#include "repair/JournaledTasks.h"
#include "repair/NamespaceRepair.h"
#include "repair/RepairActions.h"
#include "repair/tests/RepairRun.h"
#include "repair/uPCFixHelper.h"

namespace omk {
namespace {

const wchar_t kPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const wchar_t kIEMain[] = L"Software\\Microsoft\\Internet Explorer\\Main";
const wchar_t kOldAreas[] = L"Software\\Microsoft\\Internet Explorer\\DeskTop\\OldkAreas";
const wchar_t kExplorer[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const wchar_t kShellIcons[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Icons";
const wchar_t kNamespace[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace";
const wchar_t kAddon[] = L"{0A000000-0000-0000-0000-0000000000A1}";
const wchar_t kBho[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\";
const wchar_t kAddonSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\";
const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kTask[] = L"OmkVpnTray";
// The user's own choice of browser, which the association file replaces.
const wchar_t kHttpChoice[] = L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
const wchar_t kHtmChoice[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.htm\\UserChoice";
const wchar_t kService[] = L"OmkAudioHelper";

struct Key {
  HKEY Root;
  std::wstring Path;
};

std::wstring CommonStartupFile() {
  wchar_t common[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_STARTUP, TRUE);
  return std::wstring(common) + L"\\OmkAudioTray.exe";
}

// The state of every place a repair may touch: each key tree as text (or
// absent), each file's bytes (or absent), the test's task definition and
// service start type.
std::map<std::wstring, std::string> Snapshot(const std::vector<Key>& keys, const std::vector<std::wstring>& files) {
  std::map<std::wstring, std::string> state;
  std::wstring task;
  state[L"task"] = SaveTaskDefinition(kTask, task) ? std::string(task.begin(), task.end()) : "(absent)";
  state[L"service"] = std::to_string(ServiceStartType(kService));
  for (const Key& key : keys) {
    std::string tree;
    state[RootName(key.Root) + L"\\" + key.Path] =
        SaveKeyTree(key.Root, key.Path, RegistryViewFor(key.Path), tree) ? tree : "(absent)";
  }
  for (const std::wstring& file : files) {
    std::string bytes;
    state[file] = LoadFileBytes(file, bytes) ? bytes : "(absent)";
  }
  return state;
}

std::wstring CacheFile() { return test::Expanded(L"%localappdata%\\IconCache.db"); }
std::wstring UpdateStore() { return test::Expanded(L"%windir%\\SoftwareDistribution"); }

class RepairUndoTable : public test::RecordingRepairTest {
 protected:
  void SetUp() override {
    RecordingRepairTest::SetUp();
    RepairActions actions;
    // The registry editor imports the association file for real: the
    // journal must hold every place the file changes.
    actions.RunHidden = [](const std::wstring& command, unsigned long limitMs) {
      return command.find(L"\\regedit.exe\"") != std::wstring::npos ? RunHiddenForReal(command, limitMs) : 0;
    };
    actions.IsRunning = [](const std::wstring&) { return false; };
    actions.Start = [](const std::wstring&, void*) { return true; };
    actions.TakeUserToken = []() -> void* { return nullptr; };
    SetRepairActionsForTest(actions);
    SetKernel32VersionForTest([](DWORD& versionMS) {
      versionMS = 0x00060001;
      return true;
    });
  }
  void TearDown() override {
    SetKernel32VersionForTest({});
    RecordingRepairTest::TearDown();
  }
};

bool SaveLogonTask() {
  ComPtr<ITaskScheduler> scheduler;
  if (FAILED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                              reinterpret_cast<void**>(scheduler.Put()))))
    return false;
  scheduler->Delete(kTask);
  ComPtr<ITask> task;
  if (FAILED(scheduler->NewWorkItem(kTask, CLSID_CTask, IID_ITask, reinterpret_cast<IUnknown**>(task.Put()))))
    return false;
  task->SetApplicationName(L"C:\\Program Files\\Vpn Client\\vpntray.exe");
  WORD index = 0;
  ComPtr<ITaskTrigger> trigger;
  if (FAILED(task->CreateTrigger(&index, trigger.Put()))) return false;
  TASK_TRIGGER data{};
  data.cbTriggerSize = sizeof(data);
  data.wBeginYear = 2025;
  data.wBeginMonth = 1;
  data.wBeginDay = 1;
  data.TriggerType = TASK_EVENT_TRIGGER_AT_LOGON;
  if (FAILED(trigger->SetTrigger(&data))) return false;
  ComPtr<IPersistFile> file = task.As<IPersistFile>(IID_IPersistFile);
  return file && SUCCEEDED(file->Save(nullptr, TRUE));
}

// The state each repair acts on.
void PrepareEverything() {
  RegWriteString(HKEY_CURRENT_USER, kRun, L"OmkVpnClient", L"\"C:\\Program Files\\Vpn Client\\vpn.exe\" /tray");
  test::WriteTextFile(CommonStartupFile(), "MZ");
  EXPECT_TRUE(SaveLogonTask());
  SetServiceStartType(kService, 2, L"");
  RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1);
  RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools", 2);
  RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window Title", L"Hijacked Browser");
  RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window_Placement", L"placement");
  RegWriteString(HKEY_CURRENT_USER, std::wstring(kOldAreas) + L"\\Area", L"Size", L"1");
  RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kAddon, L"", L"Slow Helper");
  RegWriteString(HKEY_LOCAL_MACHINE, std::wstring(kBho) + kAddon, L"", L"");
  RegWriteString(HKEY_CLASSES_ROOT, L"IE.HTTP\\shell\\open\\command", L"", L"\"C:\\other\\browser.exe\" %1");
  RegWriteString(HKEY_CURRENT_USER, kHttpChoice, L"Progid", L"OtherBrowser.Url");
  RegWriteString(HKEY_CURRENT_USER, kHttpChoice, L"Hash", L"h1");
  RegWriteString(HKEY_CURRENT_USER, kHtmChoice, L"Progid", L"OtherBrowser.Htm");
  RegWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"somethingelse");
  RegWriteString(HKEY_LOCAL_MACHINE, kExplorer, L"Max Cached Icons", L"500");
  RegWriteString(HKEY_LOCAL_MACHINE, kShellIcons, L"29", L"blank.ico");
  RegWriteString(HKEY_LOCAL_MACHINE, std::wstring(kShellIcons) + L"\\Sub", L"", L"x");
  RegDeleteValueIn(HKEY_CLASSES_ROOT, L"piffile", L"IsShortcut");
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespace);
  RegWriteString(HKEY_LOCAL_MACHINE, std::wstring(kNamespace) + L"\\{00000000-0000-0000-0000-000000000001}", L"",
                 L"Not ours");
  test::WriteTextFile(CacheFile(), "icon cache");
  CreateDirectoryW(UpdateStore().c_str(), nullptr);
  CreateDirectoryW((UpdateStore() + L"\\DataStore").c_str(), nullptr);
  CreateDirectoryW((UpdateStore() + L"\\Download").c_str(), nullptr);
  test::WriteTextFile(UpdateStore() + L"\\DataStore\\DataStore.edb", "db");
  test::WriteTextFile(UpdateStore() + L"\\Download\\a.cab", "cab");
}

void TakeEverythingDown() {
  RegDeleteValueIn(HKEY_CURRENT_USER, kRun, L"OmkVpnClient");
  DeleteFileW(CommonStartupFile().c_str());
  JournaledDeleteTask(kTask);
  RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr");
  RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools");
  RegDeleteKeyTree(HKEY_CURRENT_USER, kOldAreas);
  RegDeleteKeyTree(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kAddon);
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, std::wstring(kBho) + kAddon);
  RegDeleteKeyTree(HKEY_CURRENT_USER, std::wstring(kAddonSettings) + kAddon);
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kShellIcons);
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespace);
  RegDeleteKeyTree(HKEY_CURRENT_USER, kHttpChoice);
  RegDeleteKeyTree(HKEY_CURRENT_USER, kHtmChoice);
  DeleteFileW(CacheFile().c_str());
  DeleteFileW((UpdateStore() + L"\\DataStore\\DataStore.edb").c_str());
  DeleteFileW((UpdateStore() + L"\\Download\\a.cab").c_str());
}

// The system's own keys the table breaks (shell classes, the browser's
// commands) are put back as they were after the table, so that later tests
// in the prefix do not find the problems the table left.
class KeptTrees {
 public:
  explicit KeptTrees(std::vector<Key> keys) : keys_(std::move(keys)) {
    for (const Key& key : keys_) {
      std::string tree;
      trees_.push_back(SaveKeyTree(key.Root, key.Path, 0, tree) ? tree : std::string());
    }
  }
  ~KeptTrees() {
    for (size_t i = 0; i < keys_.size(); ++i) {
      RegDeleteKeyTree(keys_[i].Root, keys_[i].Path);
      if (!trees_[i].empty()) RestoreKeyTree(keys_[i].Root, keys_[i].Path, 0, trees_[i]);
    }
  }

 private:
  std::vector<Key> keys_;
  std::vector<std::string> trees_;
};

TEST_F(RepairUndoTable, EveryRepairUndoesToTheSnapshotAndListsWhatItCannotUndo) {
  const KeptTrees kept({{HKEY_CLASSES_ROOT, L".lnk"},
                        {HKEY_CLASSES_ROOT, L"lnkfile"},
                        {HKEY_CLASSES_ROOT, L"piffile"},
                        {HKEY_CLASSES_ROOT, L"IE.HTTP"},
                        {HKEY_CLASSES_ROOT, L"IE.HTTPS"},
                        {HKEY_CLASSES_ROOT, L"IE.FTP"}});
  const std::vector<Key> keys = {
      {HKEY_CURRENT_USER, kPolicies},
      {HKEY_CURRENT_USER, kRun},
      {HKEY_CURRENT_USER, kIEMain},
      {HKEY_CURRENT_USER, L"Software\\Clients\\StartMenuInternet"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\Roaming\\OpenWith"},
      {HKEY_CURRENT_USER, kOldAreas},
      {HKEY_CURRENT_USER, std::wstring(kAddonSettings) + kAddon},
      {HKEY_CLASSES_ROOT, L"IE.HTTP"},
      {HKEY_CLASSES_ROOT, L"IE.HTTPS"},
      {HKEY_CLASSES_ROOT, L"IE.FTP"},
      {HKEY_CLASSES_ROOT, L".lnk"},
      {HKEY_CLASSES_ROOT, L"lnkfile"},
      {HKEY_CLASSES_ROOT, L"piffile"},
      {HKEY_LOCAL_MACHINE, kExplorer},
      {HKEY_CURRENT_USER, L"Control Panel\\Desktop\\WindowMetrics"},
      {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore"},
  };
  const std::vector<std::wstring> files = {CacheFile(), CommonStartupFile(), UpdateStore() + L"\\DataStore\\DataStore.edb",
                                           UpdateStore() + L"\\Download\\a.cab"};
  const struct {
    TIssueType type;
    bool changes;       // reversible changes are expected
    bool irreversible;  // actions that cannot be undone are expected
  } table[] = {
      {itIELinkError, false, true},   // the libraries are registered again by a tool
      {itDNSError, false, true},      // the name cache is flushed (Wine has no adapter to restart)
      {itIESlow, true, false},        // the add-on is switched off
      // The browser's commands, then every key and value the association file
      // changes, recorded before the registry editor imports it.
      {itNODefBrowser, true, false},
      {itICONError, true, true},      // the shortcut class, the cache size, the cache file; the shell restarts
      {itSpeedSlow, false, false},    // the sibling product is not installed: nothing
      {itLowerMem, false, true},      // memory trimmed
      {itTaskMgrDisabled, true, false},
      {itRegeditDisabled, true, false},
      {itBootSlow, false, false},
      // The startup value, the startup folder's program and the logon task
      // go, the other maker's service starts by hand: all come back.
      {itRenewPC, true, false},
      {itIESmall, true, true},        // the old areas and the placement; group policy refreshed
      {itIEFreeze, true, true},
      {itIETitleError, true, false},
      {itNameSpace, true, false},
      {itIconArrow, true, true},      // "Shell Icons" and IsShortcut; the cache is rebuilt
      {itUpdateError, true, true},    // the store's files; the reset script runs
      {itTaskbarIconError, true, true},
  };
  ComInit com;
  {
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    UniqueServiceHandle old(OpenServiceW(manager.Get(), kService, DELETE));
    if (old) DeleteService(old.Get());
  }
  ASSERT_TRUE(CreateServiceEntry(test::HelperPath(L"system_test_service.exe"), kService, kService, SERVICE_AUTO_START));
  test::TempFolder folder(L"omk_repair_undo_table");
  for (const auto& row : table) {
    SCOPED_TRACE(IssueTypeName(row.type));
    PrepareEverything();
    const auto before = Snapshot(keys, files);
    TFixObject issue;
    issue.FixType = row.type;
    issue.JournalFolder = folder.Path();
    issue.DoFix();
    const auto changed = Snapshot(keys, files);
    JournalRun run;
    if (!issue.LastJournal.empty()) {
      ASSERT_TRUE(LoadJournalRun(issue.LastJournal, run));
    }
    size_t reversible = 0, actions = 0;
    for (const ChangeEntry& entry : run.Run.Entries) (IsReversible(entry) ? reversible : actions) += 1;
    EXPECT_EQ(reversible > 0, row.changes);
    EXPECT_EQ(actions > 0, row.irreversible);
    EXPECT_EQ(changed != before, row.changes) << "the journal and the places disagree";
    for (const ChangeEntry& entry : run.Run.Entries) {
      if (!IsReversible(entry)) {
        EXPECT_EQ(entry.Kind, ChangeKind::Action) << entry.Path;
      }
    }

    if (!issue.LastJournal.empty()) {
      const UndoOutcome undo = UndoJournalRun(issue.LastJournal);
      EXPECT_TRUE(undo.NotRestored.empty());
      EXPECT_EQ(undo.Irreversible.size(), actions);
      EXPECT_EQ(Snapshot(keys, files), before);
      // A second undo changes nothing more.
      RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 7);
      EXPECT_TRUE(UndoJournalRun(issue.LastJournal).AlreadyUndone);
      EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), 7);
    }
    TakeEverythingDown();
  }
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  UniqueServiceHandle service(OpenServiceW(manager.Get(), kService, DELETE));
  if (service) DeleteService(service.Get());
}

}  // namespace
}  // namespace omk
