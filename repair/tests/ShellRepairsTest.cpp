// The shell, icon and namespace repairs, each run through the engine in the
// repair_runner helper under the Windows versions they branch on.
#include <gtest/gtest.h>

#include "platform/win/NativeSystemFolder.h"
#include "platform/win/Registry.h"
#include "platform/win/SessionShell.h"
#include "repair/RepairActions.h"
#include "repair/tests/RepairRun.h"

namespace omk {
namespace {

using test::RunRepair;

// Under HKEY_LOCAL_MACHINE this key holds "Max Cached Icons", and its "Shell Icons" subkey is what
// the icon-arrow repair deletes.
const wchar_t kExplorerKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer";
// Under HKEY_CURRENT_USER; its "Shell Icon Size" value is what the Windows XP rebuild toggles and
// what MetricsListener reads back.
const wchar_t kMetricsKey[] = L"Control Panel\\Desktop\\WindowMetrics";

// The user's token is taken while the shell still runs; only this session's
// shell is ended; the new one gets the user's token.
std::vector<std::wstring> RebuildCommands() {
  // RunRepair keeps every log line that is neither "reboot|" nor "nothing|", so the runner's
  // "user|taken" line is part of the expected list. The start line ends in "|user" because the
  // runner's TakeUserToken hands back a primary copy of its own token.
  return {L"user|taken", L"run|" + NativeToolCommand(L"ie4uinit.exe", L"-ClearIconCache"),
          L"run|" + NativeToolCommand(L"taskkill.exe", L"/F /FI \"SESSION eq " + std::to_wstring(CurrentSessionId()) +
                                                          L"\" /IM explorer.exe"),
          L"start|" + test::Expanded(L"%windir%") + L"\\explorer.exe|user"};
}

TEST(FixICONError, AlternatesMaxCachedIconsAndRebuildsTheCacheOnWindows7) {
  // Only "4096" becomes "2048". Every other value, whether a number, text, empty or missing,
  // becomes "4096".
  struct Case {
    const wchar_t* before;  // nullptr: no value
    const wchar_t* after;
  } cases[] = {{L"4096", L"2048"}, {L"2048", L"4096"}, {L"big", L"4096"}, {L"", L"4096"}, {nullptr, L"4096"}};
  for (const Case& c : cases) {
    // Deleted first so that a value left by the previous case does not stand in for the
    // missing-value case.
    RegDeleteValueIn(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons");
    if (c.before) RegWriteString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons", c.before);
    // The ".lnk" class is broken on purpose, so the check below proves the repair writes "lnkfile"
    // back.
    RegWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"broken");
    const std::wstring cache = test::Expanded(L"%localappdata%\\IconCache.db");
    // The cache is written read-only, so the repair has to delete it despite that attribute.
    ASSERT_TRUE(test::WriteTextFile(cache, "cache", FILE_ATTRIBUTE_READONLY));

    const test::RepairRun run = RunRepair(L"win7", L"itICONError");
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons"), c.after)
        << (c.before ? c.before : L"(none)");
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L".lnk", L""), L"lnkfile");
    EXPECT_FALSE(test::Exists(cache));
    // The runner sets NeedReboot to true before DoFix, so this checks that the repair leaves it
    // set.
    EXPECT_TRUE(run.NeedReboot);
    EXPECT_EQ(run.Commands, RebuildCommands());
  }
}

// With no shell running, neither the cache tool nor taskkill is logged. Only the token is taken
// and a new shell is started.
TEST(FixICONError, WithoutARunningShellStartsOneAndEndsNothing) {
  const test::RepairRun run = RunRepair(L"win7", L"itICONError", L"--no-shell");
  EXPECT_EQ(run.Commands, (std::vector<std::wstring>{RebuildCommands().front(), RebuildCommands().back()}));
}

TEST(FixICONError, OnWindows10AlsoDeletesTheIconAndThumbnailCachesOfTheShell) {
  const std::wstring folder = test::Expanded(L"%localappdata%\\Microsoft\\Windows\\Explorer");
  // CreateDirectoryW makes one level at a time, so each parent folder is created in order.
  for (const wchar_t* part : {L"\\Microsoft", L"\\Microsoft\\Windows", L"\\Microsoft\\Windows\\Explorer"})
    CreateDirectoryW((test::Expanded(L"%localappdata%") + part).c_str(), nullptr);
  // Only the iconcache_ and thumbcache_ files ending in ".db" are expected to go. A different
  // prefix or an extra suffix keeps the file.
  const struct {
    const wchar_t* name;
    bool deleted;
  } files[] = {{L"iconcache_32.db", true}, {L"iconcache_idx.db", true}, {L"thumbcache_256.db", true},
               {L"thumbcache_idx.db", true}, {L"explorer_other.db", false}, {L"iconcache_32.db.txt", false}};
  for (const auto& f : files) ASSERT_TRUE(test::WriteTextFile(folder + L"\\" + f.name, "cache", FILE_ATTRIBUTE_READONLY));
  const test::RepairRun run = RunRepair(L"win10", L"itICONError");
  ASSERT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Commands, RebuildCommands());
  for (const auto& f : files) {
    EXPECT_EQ(test::Exists(folder + L"\\" + f.name), !f.deleted) << f.name;
    // The read-only attribute is cleared first, since DeleteFileW refuses read-only files and any
    // survivor would be seen by later runs.
    SetFileAttributesW((folder + L"\\" + f.name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW((folder + L"\\" + f.name).c_str());
  }
}

// Without the user's token an elevated program starts no shell: it would run
// elevated, and so would everything started from the desktop.
TEST(StartProgramDetached, StartsWithTheUsersTokenAndNeverElevatedWithoutIt) {
  const std::wstring stub = test::HelperPath(L"system_maker_stub.exe");
  // With no token the start succeeds only when this test is not elevated.
  EXPECT_EQ(StartProgramDetached(stub, nullptr), !IsElevated());
  // This builds the same primary token from the process's own token that the runner's
  // TakeUserToken hands over.
  HANDLE own = nullptr, primary = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &own));
  UniqueHandle ownToken(own);
  ASSERT_TRUE(DuplicateTokenEx(own, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &primary));
  UniqueHandle token(primary);
  EXPECT_TRUE(StartProgramDetached(stub, token.Get()));
}

// A top-level window of this process that notes the icon size each time a
// window-metrics change is broadcast to all windows.
class MetricsListener {
 public:
  // The window has no parent and zero size, so it is a hidden top-level window that can receive
  // the broadcast sent by the repair_runner process.
  MetricsListener() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = L"OmkMetricsListener";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"OmkMetricsListener", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }
  ~MetricsListener() { DestroyWindow(window_); }
  bool Created() const { return window_ != nullptr; }
  // This is static because the window procedure is static and has no pointer back to an instance.
  // Each case clears it before running.
  static std::vector<std::wstring> Seen;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The registry is read at the moment each matching broadcast arrives, so Seen records the
    // intermediate size as well as the final one.
    if (message == WM_SETTINGCHANGE && wParam == SPI_SETNONCLIENTMETRICS && lParam == 0)
      Seen.push_back(RegReadString(HKEY_CURRENT_USER, kMetricsKey, L"Shell Icon Size"));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
};
std::vector<std::wstring> MetricsListener::Seen;

TEST(FixICONError, OnWindowsXPTogglesTheIconSizeBackAndRunsNothing) {
  MetricsListener listener;
  ASSERT_TRUE(listener.Created());
  struct Case {
    const wchar_t* size;
    std::vector<std::wstring> notices;  // the size each broadcast found
  } cases[] = {{L"32", {L"31", L"32"}}, {L"not a number", {}}, {L" 32", {}}, {L"", {}}};
  for (const Case& c : cases) {
    RegWriteString(HKEY_CURRENT_USER, kMetricsKey, L"Shell Icon Size", c.size);
    // Even on Windows XP, "Max Cached Icons" still alternates from 4096 to 2048, with no reboot
    // and no commands.
    RegWriteString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons", L"4096");
    MetricsListener::Seen.clear();
    const test::RepairRun run = RunRepair(L"winxp", L"itICONError");
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_FALSE(run.NeedReboot);
    EXPECT_TRUE(run.Commands.empty());
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kMetricsKey, L"Shell Icon Size"), c.size);
    EXPECT_EQ(MetricsListener::Seen, c.notices) << c.size;
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons"), L"2048");
  }
  // The value is removed so that later tests do not inherit the last case's empty size.
  RegDeleteValueIn(HKEY_CURRENT_USER, kMetricsKey, L"Shell Icon Size");
}

// This runs the same cache deletion, alternation and rebuild as the Windows 7 icon repair,
// triggered by a different issue type.
TEST(FixTaskbarIconError, DeletesTheNamedFolderCacheThenRepairsTheDesktopIcons) {
  const std::wstring cache = test::Expanded(L"%localappdata%\\IconCache.db");
  ASSERT_TRUE(test::WriteTextFile(cache, "cache"));
  RegWriteString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons", L"4096");
  const test::RepairRun run = RunRepair(L"win7", L"itTaskbarIconError");
  EXPECT_FALSE(test::Exists(cache));
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons"), L"2048");
  EXPECT_EQ(run.Commands, RebuildCommands());
  EXPECT_TRUE(run.NeedReboot);
}

TEST(FixIconArrow, EnsuresIsShortcutAndRebuildsOnlyWhenShellIconsWasDeleted) {
  const std::wstring shellIcons = std::wstring(kExplorerKey) + L"\\Shell Icons";
  // IsShortcut is made missing on piffile but present with an unusual text on lnkfile, to show a
  // missing value is added as empty and an existing one is left untouched.
  RegDeleteValueIn(HKEY_CLASSES_ROOT, L"piffile", L"IsShortcut");
  RegWriteString(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut", L"kept as it is");
  RegWriteString(HKEY_LOCAL_MACHINE, shellIcons, L"29", L"blank.ico");
  // A subkey makes "Shell Icons" a tree, so the whole key must be deleted, not just emptied.
  RegWriteString(HKEY_LOCAL_MACHINE, shellIcons + L"\\Sub", L"", L"x");

  test::RepairRun run = RunRepair(L"win7", L"itIconArrow");
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, shellIcons));
  EXPECT_TRUE(RegValueExists(HKEY_CLASSES_ROOT, L"piffile", L"IsShortcut"));
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"piffile", L"IsShortcut"), L"");
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut"), L"kept as it is");
  EXPECT_EQ(run.Commands, RebuildCommands());
  EXPECT_TRUE(run.NeedReboot) << "the catalogue's value stays";

  // No "Shell Icons" key left to delete: the values are still ensured, the cache is left alone.
  RegDeleteValueIn(HKEY_CLASSES_ROOT, L"piffile", L"IsShortcut");
  // With "Shell Icons" already gone, the shell cache is not rebuilt, so no command is logged.
  run = RunRepair(L"win7", L"itIconArrow");
  EXPECT_TRUE(RegValueExists(HKEY_CLASSES_ROOT, L"piffile", L"IsShortcut"));
  EXPECT_TRUE(run.Commands.empty());

  // Windows XP rebuilds by toggling the icon size, without any tool.
  RegWriteString(HKEY_LOCAL_MACHINE, shellIcons, L"29", L"blank.ico");
  RegWriteString(HKEY_CURRENT_USER, kMetricsKey, L"Shell Icon Size", L"32");
  // On Windows XP the key is still deleted. The rebuild is the icon-size toggle, which ends back
  // at "32" and logs nothing.
  run = RunRepair(L"winxp", L"itIconArrow");
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, shellIcons));
  EXPECT_TRUE(run.Commands.empty());
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kMetricsKey, L"Shell Icon Size"), L"32");
}

// ---- namespace

const wchar_t kNamespaceKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace";

// Defaults counts subkeys with a non-empty default value, and Messages counts those with a
// non-empty "Removal Message". A subkey with only a message adds to Messages alone.
struct NamespaceCount {
  int Defaults = 0, Messages = 0;
};

NamespaceCount CountNamespaceValues() {
  NamespaceCount count;
  std::vector<std::wstring> names;
  RegKeyNames(HKEY_LOCAL_MACHINE, kNamespaceKey, true, names);
  for (const std::wstring& name : names) {
    const std::wstring key = std::wstring(kNamespaceKey) + L"\\" + name;
    if (!RegReadString(HKEY_LOCAL_MACHINE, key, L"").empty()) ++count.Defaults;
    if (!RegReadString(HKEY_LOCAL_MACHINE, key, L"Removal Message").empty()) ++count.Messages;
  }
  return count;
}

std::wstring NamespaceText(const wchar_t* subkey, const wchar_t* value) {
  return RegReadString(HKEY_LOCAL_MACHINE, std::wstring(kNamespaceKey) + L"\\" + subkey, value);
}

// Each kernel value is the high file-version word in hex, with the major number in the upper 16
// bits and the minor in the lower: 00050001 is 5.1 and 000A0000 is 10.0. 10.0 and 6.4 have no
// rows, so nothing is written and ChangedNothing is reported.
TEST(FixNameSpace, WritesTheRowsOfTheVersionKernel32Carries) {
  struct Case {
    const wchar_t* kernel;
    int defaults, messages;
    bool changedNothing;
  } cases[] = {{L"00050001", 3, 1, false},  {L"00050002", 3, 1, false}, {L"00060000", 11, 3, false},
               {L"00060001", 19, 3, false}, {L"00060002", 23, 3, false}, {L"00060003", 24, 3, false},
               {L"000A0000", 0, 0, true},   {L"00060004", 0, 0, true}};
  for (const Case& c : cases) {
    // The key is cleared before each case so that the counts reflect that run alone.
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespaceKey);
    // The helper pretends to be Windows 10 for every case, so the counts show that kernel32's
    // version alone picks the rows.
    const test::RepairRun run = RunRepair(L"win10", L"itNameSpace", std::wstring(L"--kernel ") + c.kernel);
    ASSERT_EQ(run.ExitCode, 0);
    const NamespaceCount count = CountNamespaceValues();
    EXPECT_EQ(count.Defaults, c.defaults) << c.kernel;
    EXPECT_EQ(count.Messages, c.messages) << c.kernel;
    EXPECT_EQ(run.ChangedNothing, c.changedNothing) << c.kernel;
  }
}

TEST(FixNameSpace, RowsThatDifferBetweenVersions) {
  const wchar_t* documents = L"{450D8FBA-AD25-11D0-98A8-0800361B1103}";
  const wchar_t* skyDrive = L"{8E74D236-7F35-4720-B138-1FED0B85EA75}";
  const wchar_t* search = L"{04731B67-D933-450a-90E6-4ACD2E9408FE}";

  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespaceKey);
  RunRepair(L"win7", L"itNameSpace", L"--kernel 00050001");
  // Under 5.1 the documents row has an empty default value but a removal message.
  EXPECT_EQ(NamespaceText(documents, L""), L"");
  EXPECT_EQ(NamespaceText(documents, L"Removal Message"), L"@mydocs.dll,-900");
  EXPECT_EQ(NamespaceText(L"{645FF040-5081-101B-9F08-00AA002F954E}", L""), L"Recycle Bin");

  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespaceKey);
  RunRepair(L"win7", L"itNameSpace", L"--kernel 00060000");
  EXPECT_EQ(NamespaceText(search, L""), L"Search Folder");
  EXPECT_EQ(NamespaceText(L"{59031a47-3f72-44a7-89c5-5595fe6b30ee}", L"Removal Message"), L"@shell32.dll,-9047");

  // An existing name of another text is overwritten; unknown subkeys stay.
  RegWriteString(HKEY_LOCAL_MACHINE, std::wstring(kNamespaceKey) + L"\\" + search, L"", L"Something else");
  RegWriteString(HKEY_LOCAL_MACHINE, std::wstring(kNamespaceKey) + L"\\{00000000-0000-0000-0000-000000000001}", L"",
                 L"Not ours");
  RunRepair(L"win7", L"itNameSpace", L"--kernel 00060003");
  EXPECT_EQ(NamespaceText(search, L""), L"CLSID_SearchFolder");
  EXPECT_EQ(NamespaceText(skyDrive, L""), L"SkyDrive");
  EXPECT_EQ(NamespaceText(L"{00000000-0000-0000-0000-000000000001}", L""), L"Not ours");

  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespaceKey);
  RunRepair(L"win7", L"itNameSpace", L"--kernel 00060002");
  // The SkyDrive row appears under 6.3 but not under 6.2.
  EXPECT_EQ(NamespaceText(skyDrive, L""), L"");
}

TEST(FixNameSpace, WithoutVersionInformationUsesTheVersionWindowsReports) {
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespaceKey);
  // With no version information the reported win7 version is used, giving the same 19 and 3 counts
  // as the 00060001 case.
  RunRepair(L"win7", L"itNameSpace", L"--kernel none");
  const NamespaceCount count = CountNamespaceValues();
  EXPECT_EQ(count.Defaults, 19);
  EXPECT_EQ(count.Messages, 3);

  // The real kernel32.dll of Wine says 10.0 under every pretended version.
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kNamespaceKey);
  // With no --kernel option the real file is read. It reports 10.0, which has no rows.
  RunRepair(L"win7", L"itNameSpace");
  EXPECT_EQ(CountNamespaceValues().Defaults, 0);
}

}  // namespace
}  // namespace omk
