// The change journal against Wine's real registry (both views), files,
// service control manager and Task Scheduler 1.0: each change is recorded
// before it is made, an undo brings back exactly what was there, a second
// undo changes nothing, later runs that changed the same place are found,
// and old runs are removed within the limits.
#include <gtest/gtest.h>

#include <windows.h>
#include <initguid.h>
#include <mstask.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "platform/win/Services.h"
#include "platform/win/TextFile.h"
#include "platform/tests/win/SystemTestSupport.h"
#include "repair/ChangeJournal.h"
#include "repair/ChangeUndo.h"
#include "repair/JournaledActions.h"
#include "repair/JournaledFiles.h"
#include "repair/JournaledRegistry.h"
#include "repair/JournaledServices.h"
#include "repair/JournaledTasks.h"
#include "repair/RegistryFileChanges.h"
#include "platform/win/ResourceFile.h"
#include "repair/tests/JournalWriterEntry.h"

namespace omk {
namespace {

const wchar_t kUserKey[] = L"Software\\OrvelJournalTest";
const wchar_t kMachineKey[] = L"Software\\OrvelJournalTest";
// The 32-bit view's copy of the same machine key, deleted by its redirected path in Clean.
const wchar_t kMachineKey32[] = L"Software\\Wow6432Node\\OrvelJournalTest";

// Writes raw bytes of any type, so the test can set multi-string, binary and qword values that the
// string and integer writers do not cover. A failed ASSERT_TRUE here returns only from this
// helper, not from the calling test.
void SetRaw(HKEY root, const std::wstring& path, REGSAM view, const wchar_t* name, DWORD type, const void* data,
            size_t size) {
  RegData value;
  value.Present = true;
  value.Type = type;
  value.Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  ASSERT_TRUE(WriteRegData(root, path, view, name, value)) << path << L"\\" << name;
}

std::string Tree(HKEY root, const std::wstring& path, REGSAM view) {
  std::string text;
  // A key that cannot be saved reads as "(absent)", so a key missing both before and after still
  // compares equal.
  return SaveKeyTree(root, path, view, text) ? text : "(absent)";
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Clean runs before and after each test, so keys left by an aborted run cannot change the next
  // one.
  void Clean() {
    RegDeleteKeyTree(HKEY_CURRENT_USER, kUserKey);
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kMachineKey);
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kMachineKey32);
  }
  // Begins a run in the test's journal folder.
  void Begin(ChangeJournal& journal, const JournalLimits& limits = {}) {
    // As in SetRaw, a failed assertion here leaves only Begin, not the test.
    ASSERT_TRUE(journal.Begin(folder_.Path(), L"itTaskMgrDisabled", L"Task Manager disabled", limits));
  }
  test::TempFolder folder_{L"omk_journal"};
};

TEST_F(JournalTest, RegistryChangesInBothViewsUndoToTheSnapshot) {
  // The 32-bit view is written explicitly with KEY_WOW64_32KEY, so the two views hold different
  // "Path" values and each must come back on its own.
  const REGSAM view64 = RegistryViewFor(kMachineKey);
  // With the literal's own terminator the array ends in two nulls, the REG_MULTI_SZ ending, and
  // sizeof counts both.
  const wchar_t multi[] = L"one\0two\0";
  const BYTE binary[] = {0, 1, 2, 0xff};
  const ULONGLONG qword = 0x1122334455667788ull;
  const DWORD one = 1;
  SetRaw(HKEY_CURRENT_USER, kUserKey, 0, L"DisableTaskMgr", REG_DWORD, &one, sizeof(one));
  SetRaw(HKEY_CURRENT_USER, kUserKey, 0, L"List", REG_MULTI_SZ, multi, sizeof(multi));
  SetRaw(HKEY_CURRENT_USER, std::wstring(kUserKey) + L"\\Tree\\Deep", 0, L"Bytes", REG_BINARY, binary, sizeof(binary));
  // The empty name sets the key's default value, here as a qword.
  SetRaw(HKEY_CURRENT_USER, std::wstring(kUserKey) + L"\\Tree", 0, L"", REG_QWORD, &qword, sizeof(qword));
  ASSERT_TRUE(WriteRegData(HKEY_LOCAL_MACHINE, kMachineKey, view64, L"Path", StringData(L"%windir%", REG_EXPAND_SZ)));
  ASSERT_TRUE(WriteRegData(HKEY_LOCAL_MACHINE, kMachineKey, KEY_WOW64_32KEY, L"Path", StringData(L"thirty-two")));
  // These snapshots, taken before the run, are what the undo must reproduce byte for byte.
  const std::string user = Tree(HKEY_CURRENT_USER, kUserKey, 0);
  const std::string machine = Tree(HKEY_LOCAL_MACHINE, kMachineKey, view64);
  const std::string machine32 = Tree(HKEY_LOCAL_MACHINE, kMachineKey, KEY_WOW64_32KEY);

  ChangeJournal journal;
  Begin(journal);
  {
    // While the scope lives, the journaled calls record into this journal; outside any scope
    // nothing is recorded (see the action test).
    JournalScope scope(&journal);
    EXPECT_TRUE(JournaledDeleteValue(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr"));
    EXPECT_TRUE(JournaledDeleteValue(HKEY_CURRENT_USER, kUserKey, L"NeverThere"));  // records nothing
    EXPECT_TRUE(JournaledWriteString(HKEY_CURRENT_USER, kUserKey, L"List", L"replaced"));
    // The write also creates the missing New\Key path, which undo has to remove again.
    EXPECT_TRUE(JournaledWriteInteger(HKEY_CURRENT_USER, std::wstring(kUserKey) + L"\\New\\Key", L"Made", 5));
    EXPECT_TRUE(JournaledDeleteKeyTree(HKEY_CURRENT_USER, std::wstring(kUserKey) + L"\\Tree"));
    EXPECT_TRUE(JournaledDeleteKeyTree(HKEY_CURRENT_USER, std::wstring(kUserKey) + L"\\Absent"));
    EXPECT_TRUE(JournaledWriteString(HKEY_LOCAL_MACHINE, kMachineKey, L"Path", L"changed 64"));
    // An empty RegData (Present false) deletes the 32-bit value, as checked further down.
    EXPECT_TRUE(JournaledSetValue(HKEY_LOCAL_MACHINE, kMachineKey, KEY_WOW64_32KEY, L"Path", RegData{}));
    EXPECT_TRUE(JournaledWriteString(HKEY_LOCAL_MACHINE, kMachineKey, L"Same", L"x"));
    EXPECT_TRUE(JournaledWriteString(HKEY_LOCAL_MACHINE, kMachineKey, L"Same", L"x"));  // no change, no entry
  }
  const std::wstring file = journal.Finish();
  ASSERT_FALSE(file.empty());

  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr"));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kUserKey, L"List"), L"replaced");
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, std::wstring(kUserKey) + L"\\Tree"));
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kMachineKey, L"Path"), L"changed 64");
  RegData gone;
  ReadRegData(HKEY_LOCAL_MACHINE, kMachineKey, KEY_WOW64_32KEY, L"Path", gone);
  EXPECT_FALSE(gone.Present);

  JournalRun run;
  ASSERT_TRUE(LoadJournalRun(file, run));
  // Seven entries: DisableTaskMgr, List, Made, the Tree removal, both Path values and the first
  // Same. The absent value, the absent key and the repeated Same record nothing.
  EXPECT_EQ(run.Run.Entries.size(), 7u);

  const UndoOutcome undo = UndoJournalRun(file);
  EXPECT_FALSE(undo.AlreadyUndone);
  // All seven come back, including removing Made and Same, which did not exist before the run.
  EXPECT_EQ(undo.Restored, 7);
  EXPECT_TRUE(undo.NotRestored.empty());
  EXPECT_EQ(Tree(HKEY_CURRENT_USER, kUserKey, 0), user);
  EXPECT_EQ(Tree(HKEY_LOCAL_MACHINE, kMachineKey, view64), machine);
  EXPECT_EQ(Tree(HKEY_LOCAL_MACHINE, kMachineKey, KEY_WOW64_32KEY), machine32);

  // A second undo changes nothing more, not even what was changed since.
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr", 7));
  const UndoOutcome again = UndoJournalRun(file);
  // The run is marked undone, so the value written after the first undo survives.
  EXPECT_TRUE(again.AlreadyUndone);
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr", 0), 7);
}

// The registry file the default-browser repair imports is read step by step
// before the registry editor imports it; a form the reader does not know is
// refused as a whole, so that no change goes unrecorded.
TEST(RegistryFileTest, ReadsTheImportedFormAndRefusesAnyOther) {
  // The valid file has a default value (@), a comment line, a key removal, and a name and value
  // that contain escaped quote and backslash.
  const std::string good =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\A]\r\n@=\"IEXPLORE.EXE\"\r\n"
      "; a comment\r\n[-HKEY_CURRENT_USER\\Software\\B\\UserChoice]\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\C]\r\n\"Prog\\\"id\"=\"x\\\\y\"\r\n";
  const auto steps = ReadRegistryFile(good);
  ASSERT_TRUE(steps.has_value());
  // Three steps: the header, the blank lines and the comment make none.
  ASSERT_EQ(steps->size(), 3u);
  EXPECT_TRUE((*steps)[0].Root == HKEY_CURRENT_USER && (*steps)[0].Path == L"Software\\A" &&
              (*steps)[0].Name.empty() && (*steps)[0].Text == L"IEXPLORE.EXE" && !(*steps)[0].RemoveKey);
  EXPECT_TRUE((*steps)[1].RemoveKey && (*steps)[1].Path == L"Software\\B\\UserChoice");
  EXPECT_TRUE((*steps)[2].Root == HKEY_LOCAL_MACHINE && (*steps)[2].Name == L"Prog\"id" && (*steps)[2].Text == L"x\\y");

  const std::string header = "Windows Registry Editor Version 5.00\r\n";
  const std::string key = "[HKEY_CURRENT_USER\\Software\\A]\r\n";
  for (const std::string& bad : {
           std::string(""),
           key + "\"a\"=\"b\"\r\n",                                  // no header
           header + "\"a\"=\"b\"\r\n",                               // a value before any key
           header + key + "\"a\"=dword:00000001\r\n",                 // not a string
           header + key + "\"a\"=\"b\\n\"\r\n",                       // an escape the form has not
           header + key + "\"a\"=\"b\r\n",                             // unterminated
           header + "[HKEY_NOWHERE\\Software]\r\n",                   // no such root
           header + "[HKEY_CURRENT_USER]\r\n",                         // no path
           header + "[-HKEY_CURRENT_USER\\Software\\A]\r\n\"a\"=\"b\"\r\n",  // a value of a removed key
       }) {
    EXPECT_FALSE(ReadRegistryFile(bad).has_value()) << bad;
  }

  std::string shipped;
  // The association file shipped as resource IEDEF must be readable in full, with more than 40
  // steps.
  ASSERT_TRUE(ReadResourceBytes(L"IEDEF", L"DATA", shipped));
  const auto association = ReadRegistryFile(shipped);
  ASSERT_TRUE(association.has_value());
  EXPECT_GT(association->size(), 40u);
}

TEST_F(JournalTest, FilesAreKeptWithinTheLimitAndComeBackWithTheirAttributes) {
  // The files live in their own folder, apart from the fixture's journal folder.
  test::TempFolder files(L"omk_journal_files");
  // The file is read-only so the undo has to bring back its attributes too.
  ASSERT_TRUE(test::WriteTextFile(files / L"small.lnk", "shortcut", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(test::WriteTextFile(files / L"large.bin", std::string(64, 'x')));
  CreateDirectoryW((files / L"cache").c_str(), nullptr);
  CreateDirectoryW((files / L"cache\\sub").c_str(), nullptr);
  ASSERT_TRUE(test::WriteTextFile(files / L"cache\\a.dat", "a"));
  ASSERT_TRUE(test::WriteTextFile(files / L"cache\\sub\\b.dat", "b"));

  JournalLimits limits;
  // small.lnk (8 bytes), a.dat and b.dat (1 byte each) are backed up; large.bin (64 bytes) is only
  // recorded.
  limits.FileLimit = 32;  // large.bin is above it
  ChangeJournal journal;
  Begin(journal, limits);
  {
    JournalScope scope(&journal);
    EXPECT_TRUE(JournaledDeleteFile(files / L"small.lnk"));
    EXPECT_TRUE(JournaledDeleteFile(files / L"large.bin"));
    EXPECT_TRUE(JournaledDeleteFile(files / L"never.txt"));
    // Only files are deleted from the tree; the folders stay, as the check on cache\sub shows.
    EXPECT_TRUE(JournaledDeleteFilesInTree(files / L"cache"));
  }
  const std::wstring file = journal.Finish();
  for (const wchar_t* name : {L"small.lnk", L"large.bin", L"cache\\a.dat", L"cache\\sub\\b.dat"})
    EXPECT_FALSE(test::Exists(files / name)) << name;
  EXPECT_TRUE(test::Exists(files / L"cache\\sub"));

  const UndoOutcome undo = UndoJournalRun(file);
  // Restored counts small.lnk, a.dat and b.dat; large.bin is listed as irreversible with its
  // 64-byte size and stays deleted.
  EXPECT_EQ(undo.Restored, 3);
  ASSERT_EQ(undo.Irreversible.size(), 1u);
  EXPECT_EQ(undo.Irreversible[0].Path, files / L"large.bin");
  EXPECT_EQ(undo.Irreversible[0].Size, 64u);
  std::string bytes;
  ASSERT_TRUE(LoadFileBytes(files / L"small.lnk", bytes));
  EXPECT_EQ(bytes, "shortcut");
  EXPECT_TRUE(GetFileAttributesW((files / L"small.lnk").c_str()) & FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(LoadFileBytes(files / L"cache\\sub\\b.dat", bytes));
  EXPECT_EQ(bytes, "b");
  EXPECT_FALSE(test::Exists(files / L"large.bin"));
  // DeleteFile refuses read-only files, so the attribute is cleared before the folder is removed.
  SetFileAttributesW((files / L"small.lnk").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(JournalTest, ActionsAreRecordedAsNotReversibleAndARunWithoutChangesLeavesNoFile) {
  ChangeJournal empty;
  Begin(empty);
  // Begin creates the journal file at once; Finish with no entries deletes it and returns an empty
  // path.
  const std::wstring emptyFile = empty.FilePath();
  EXPECT_TRUE(test::Exists(emptyFile));
  EXPECT_EQ(empty.Finish(), L"");
  EXPECT_FALSE(test::Exists(emptyFile));

  ChangeJournal journal;
  Begin(journal);
  {
    JournalScope scope(&journal);
    // A command cannot be undone: the undo reports it as irreversible, with the command text in
    // Path, and restores nothing.
    EXPECT_TRUE(RecordAction(kActionCommand, L"ipconfig/flushdns"));
  }
  EXPECT_TRUE(RecordAction(kActionCommand, L"outside any run"));  // no journal: nothing recorded
  const std::wstring file = journal.Finish();
  const UndoOutcome undo = UndoJournalRun(file);
  EXPECT_EQ(undo.Restored, 0);
  ASSERT_EQ(undo.Irreversible.size(), 1u);
  EXPECT_EQ(undo.Irreversible[0].Path, L"ipconfig/flushdns");
}

TEST_F(JournalTest, ALaterRunThatChangedTheSamePlaceIsFoundUntilItIsUndone) {
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr", 1));
  auto run = [this](const std::function<void()>& changes) {
    ChangeJournal journal;
    Begin(journal);
    JournalScope scope(&journal);
    changes();
    return journal.Finish();
  };
  // Four runs: first deletes DisableTaskMgr, other writes an unrelated value, same rewrites
  // DisableTaskMgr, and tree deletes the whole key.
  const std::wstring first = run([] { JournaledDeleteValue(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr"); });
  Sleep(5);  // distinct names even on a coarse clock
  const std::wstring other = run([] { JournaledWriteInteger(HKEY_CURRENT_USER, kUserKey, L"Other", 1); });
  Sleep(5);
  const std::wstring same = run([] { JournaledWriteInteger(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr", 3); });
  Sleep(5);
  const std::wstring tree = run([] { JournaledDeleteKeyTree(HKEY_CURRENT_USER, kUserKey); });

  std::vector<JournalRun> runs = LoadJournalRuns(folder_.Path());
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].FilePath, first);
  // Run 0 conflicts with same (2), which writes its value, and with tree (3), which removes the
  // key holding it; other (1) touches a different value. Run 1 conflicts only with tree.
  EXPECT_EQ(LaterRunsTouchingSamePlaces(runs, 0), (std::vector<size_t>{2, 3}));
  EXPECT_EQ(LaterRunsTouchingSamePlaces(runs, 1), (std::vector<size_t>{3}));
  EXPECT_TRUE(LaterRunsTouchingSamePlaces(runs, 3).empty());

  // Undone newest first, each run gives back its own prior state.
  EXPECT_TRUE(UndoJournalRun(tree).NotRestored.empty());
  // Undoing tree brings back the key as same left it, with DisableTaskMgr at 3.
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr", 0), 3);
  EXPECT_TRUE(UndoJournalRun(same).NotRestored.empty());
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr"));
  runs = LoadJournalRuns(folder_.Path());
  // Once later runs are undone they no longer count as conflicts, so run 0 has none left.
  EXPECT_TRUE(LaterRunsTouchingSamePlaces(runs, 0).empty());
  EXPECT_TRUE(UndoJournalRun(first).NotRestored.empty());
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kUserKey, L"DisableTaskMgr", 0), 1);
}

TEST_F(JournalTest, OldRunsGoByDaysAndByCount) {
  // The stamps are about 73, 23 and 3 days, 1 day 4 hours and 4 hours older than the "now" stamp
  // passed to the prune.
  const wchar_t* stamps[] = {L"20261001-080000-000", L"20261120-080000-000", L"20261210-080000-000",
                             L"20261212-080000-000", L"20261213-080000-000"};
  const struct {
    int keepRuns, keepDays;
    std::vector<int> kept;  // positions in stamps
    // Cases that omit keepBytes have no byte limit.
    uint64_t keepBytes = UINT64_MAX;
  } cases[] = {
      {30, -1, {2, 3, 4}, 6},  // each run is a byte and its copy: three fit
      {30, -1, {}, 1},
      {2, -1, {4}, 3},
      {30, 60, {1, 2, 3, 4}},
      {2, 60, {3, 4}},
      {30, 2, {3, 4}},
      {30, 0, {4}},
      {0, 60, {}},
      {30, -1, {0, 1, 2, 3, 4}},  // no limit of days
  };
  for (const auto& c : cases) {
    test::TempFolder folder(L"omk_journal_prune");
    for (const wchar_t* stamp : stamps) {
      ASSERT_TRUE(test::WriteTextFile(folder / (std::wstring(stamp) + L".txt"), "x"));
      CreateDirectoryW((folder / stamp).c_str(), nullptr);
      ASSERT_TRUE(test::WriteTextFile(folder / (std::wstring(stamp) + L"\\0001.bak"), "x"));
    }
    // A backup folder without its run file is removed in every case; notes.txt does not have the
    // stamp form and stays.
    CreateDirectoryW((folder / L"20260101-000000-000").c_str(), nullptr);  // a backup folder without its run
    ASSERT_TRUE(test::WriteTextFile(folder / L"notes.txt", "not ours"));
    PruneJournalFolder(folder.Path(), c.keepRuns, c.keepDays, L"20261213-120000-000", c.keepBytes);
    for (int i = 0; i < 5; ++i) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
      EXPECT_EQ(test::Exists(folder / (std::wstring(stamps[i]) + L".txt")), kept) << c.keepRuns << " " << c.keepDays;
      EXPECT_EQ(test::Exists(folder / stamps[i]), kept) << c.keepRuns << " " << c.keepDays;
    }
    EXPECT_FALSE(test::Exists(folder / L"20260101-000000-000"));
    EXPECT_TRUE(test::Exists(folder / L"notes.txt"));
  }
}

TEST_F(JournalTest, AWriterKilledWhileItWritesLeavesEveryCompleteEntryReadable) {
  const wchar_t kEvent[] = L"OrvelJournalWriterReady";
  // The number of entries the helper writes before it signals; 0 covers a journal with no entries.
  for (int written : {0, 1, 25, 400}) {
    test::TempFolder folder(L"omk_journal_kill");
    // A manual-reset event, passed to the helper by name on its command line.
    UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, kEvent));
    std::wstring line = L"\"" + test::HelperPath(L"journal_writer.exe") + L"\" \"" + folder.Path() + L"\" " +
                        kEvent + L" " + std::to_wstring(written);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    UniqueHandle process(info.hProcess), thread(info.hThread);
    HANDLE waits[] = {ready.Get(), process.Get()};
    // Waiting on the process as well means a helper that exits early fails the test instead of
    // hanging it until the 30-second timeout.
    ASSERT_EQ(WaitForMultipleObjects(2, waits, FALSE, 30000), WAIT_OBJECT_0) << "the writer ended first";
    // The helper may go on writing after it signals, so the kill can cut a line in half and more
    // than `written` entries can exist (hence EXPECT_GE).
    TerminateProcess(process.Get(), 9);
    ASSERT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);

    const std::vector<JournalRun> runs = LoadJournalRuns(folder.Path());
    ASSERT_EQ(runs.size(), 1u) << written;
    const std::vector<ChangeEntry>& entries = runs[0].Run.Entries;
    EXPECT_GE(entries.size(), static_cast<size_t>(written));
    // Every entry that is read must equal the one written at its position, so a torn last line is
    // dropped, not read wrongly.
    for (size_t i = 0; i < entries.size(); ++i) ASSERT_EQ(entries[i], test::WriterEntry(static_cast<int>(i))) << i;
    // An undo appends after the cut line without taking it for an entry.
    ASSERT_TRUE(AppendJournalLine(runs[0].FilePath, EncodeRestoredLine(0)));
    JournalRun again;
    ASSERT_TRUE(LoadJournalRun(runs[0].FilePath, again));
    EXPECT_EQ(again.Run.Entries.size(), entries.size());
    if (!entries.empty()) {
      // The appended restored line marks entry 0, and the entry count does not change.
      EXPECT_TRUE(again.Run.Restored[0]);
    }
  }
}

// ---- services and tasks

const wchar_t kService[] = L"OrvelJournalTestSvc";

// Stops the service and polls up to 100 times at 100 ms (about 10 s) for it to stop before
// deleting it. It returns early when the service does not exist.
void RemoveService() {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  UniqueServiceHandle service(OpenServiceW(manager.Get(), kService, SERVICE_ALL_ACCESS));
  if (!service) return;
  SERVICE_STATUS status{};
  ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
  for (int i = 0; i < 100 && QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_STOPPED; ++i)
    Sleep(100);
  DeleteService(service.Get());
}

TEST_F(JournalTest, ServiceStartTypeAndStateComeBack) {
  RemoveService();
  test::TempFolder dir(L"omk_journal_service");
  const std::wstring program = dir / L"system_test_service.exe";
  ASSERT_TRUE(CopyFileW(test::HelperPath(L"system_test_service.exe").c_str(), program.c_str(), FALSE));
  ASSERT_TRUE(CreateServiceEntry(program, kService, L"Orvel journal test service", SERVICE_AUTO_START));
  ASSERT_EQ(ServiceState(kService), SERVICE_STOPPED);

  ChangeJournal journal;
  Begin(journal);
  {
    JournalScope scope(&journal);
    // 3 is SERVICE_DEMAND_START; the repeated call finds nothing to change.
    EXPECT_TRUE(JournaledSetServiceStartType(kService, 3, ServiceDescription(kService)));
    EXPECT_TRUE(JournaledSetServiceStartType(kService, 3, ServiceDescription(kService)));  // already manual
    EXPECT_TRUE(JournaledControlService(kService, ServiceAction::Start, 10000));
  }
  const std::wstring file = journal.Finish();
  EXPECT_EQ(ServiceStartType(kService), 3);
  EXPECT_EQ(ServiceState(kService), SERVICE_RUNNING);
  JournalRun run;
  ASSERT_TRUE(LoadJournalRun(file, run));
  ASSERT_EQ(run.Run.Entries.size(), 2u);
  // Two entries, the start type and the start. Before is 2 (SERVICE_AUTO_START), as the service
  // was created.
  EXPECT_EQ(run.Run.Entries[0].StartBefore, 2);
  EXPECT_EQ(run.Run.Entries[0].StartAfter, 3);

  const UndoOutcome undo = UndoJournalRun(file);
  EXPECT_EQ(undo.Restored, 2);
  EXPECT_TRUE(undo.NotRestored.empty());
  EXPECT_EQ(ServiceStartType(kService), 2);
  // The undo restores automatic start and stops the service that the run had started.
  EXPECT_EQ(ServiceState(kService), SERVICE_STOPPED);
  // The fixture's Clean touches only registry keys, so the service is removed here.
  RemoveService();
}

// Builds a Task Scheduler 1.0 task with quoted parameters, a two-line comment and two triggers, so
// the saved definition must carry each of these. Any task of the same name is deleted first.
bool MakeTask(const wchar_t* name) {
  ComPtr<ITaskScheduler> scheduler;
  if (FAILED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                              reinterpret_cast<void**>(scheduler.Put()))))
    return false;
  scheduler->Delete(name);
  ComPtr<ITask> task;
  if (FAILED(scheduler->NewWorkItem(name, CLSID_CTask, IID_ITask, reinterpret_cast<IUnknown**>(task.Put()))))
    return false;
  task->SetApplicationName(L"C:\\Program Files\\Vpn Client\\vpnhelper.exe");
  task->SetParameters(L"/tray \"quoted\"");
  task->SetWorkingDirectory(L"C:\\Program Files\\Vpn Client");
  task->SetComment(L"Starts the tray helper\r\nat logon");
  for (TASK_TRIGGER_TYPE type : {TASK_EVENT_TRIGGER_AT_LOGON, TASK_TIME_TRIGGER_DAILY}) {
    WORD index = 0;
    ComPtr<ITaskTrigger> trigger;
    if (FAILED(task->CreateTrigger(&index, trigger.Put()))) return false;
    TASK_TRIGGER data{};
    data.cbTriggerSize = sizeof(data);
    data.wBeginYear = 2024;
    data.wBeginMonth = 3;
    data.wBeginDay = 9;
    data.wStartHour = 7;
    data.wStartMinute = 30;
    data.TriggerType = type;
    // Every second day, so the trigger's interval has to survive the round trip.
    if (type == TASK_TIME_TRIGGER_DAILY) data.Type.Daily.DaysInterval = 2;
    if (FAILED(trigger->SetTrigger(&data))) return false;
  }
  ComPtr<IPersistFile> file;
  return SUCCEEDED(task->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) &&
         SUCCEEDED(file->Save(nullptr, TRUE));
}

TEST_F(JournalTest, ARemovedTaskComesBackWithItsWholeDefinition) {
  ComInit com;
  const wchar_t kTask[] = L"Orvel journal test task";
  ASSERT_TRUE(MakeTask(kTask));
  std::wstring before;
  ASSERT_TRUE(SaveTaskDefinition(kTask, before));
  // The comment's CR LF is stored escaped, so each field stays on one line ending in \n.
  EXPECT_NE(before.find(L"comment=Starts the tray helper\\r\\nat logon\n"), std::wstring::npos) << before;
  size_t triggers = 0;
  // Counts "\ntrigger=" only at the start of a line; two triggers are expected.
  for (size_t at = 0; (at = before.find(L"\ntrigger=", at)) != std::wstring::npos; ++at) ++triggers;
  EXPECT_EQ(triggers, 2u) << before;

  ChangeJournal journal;
  Begin(journal);
  {
    JournalScope scope(&journal);
    EXPECT_TRUE(JournaledDeleteTask(kTask));
  }
  const std::wstring file = journal.Finish();
  EXPECT_FALSE(TaskExists(kTask));

  const UndoOutcome undo = UndoJournalRun(file);
  EXPECT_EQ(undo.Restored, 1);
  std::wstring after;
  ASSERT_TRUE(SaveTaskDefinition(kTask, after));
  // The whole definition after the undo must equal the one saved before the delete.
  EXPECT_EQ(after, before);
  JournaledDeleteTask(kTask);
}

}  // namespace
}  // namespace omk
