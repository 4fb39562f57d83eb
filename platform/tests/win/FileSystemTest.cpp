// File and folder helpers against Wine's real file system.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "platform/win/FileSystem.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/win/WindowsFacts.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

TEST(FileExistsEx, TriesProgramExtensionsOnlyForPathsWithoutOne) {
  test::TempFolder dir(L"omk_repair_exists");
  ASSERT_TRUE(test::WriteTextFile(dir / L"tool.exe", "x"));
  ASSERT_TRUE(test::WriteTextFile(dir / L"script.cmd", "x"));
  ASSERT_TRUE(test::WriteTextFile(dir / L"notes.txt.exe", "x"));
  CreateDirectoryW((dir / L"sub").c_str(), nullptr);

  EXPECT_TRUE(FileExistsEx(dir / L"tool.exe"));
  EXPECT_TRUE(FileExistsEx(dir / L"tool"));
  EXPECT_TRUE(FileExistsEx(dir / L"script"));
  EXPECT_TRUE(FileExistsEx(dir / L"sub"));
  EXPECT_FALSE(FileExistsEx(dir / L"notes.txt"));  // has an extension: no other is tried
  EXPECT_FALSE(FileExistsEx(dir / L"missing"));
  EXPECT_FALSE(FileExistsEx(L""));
}

// Needs 64-bit Windows. The file is written to the native system32 with redirection off, so
// test::Exists, which is redirected, cannot see it. FileExistsEx must find it and then leave
// redirection on again for this thread.
TEST(FileExistsEx, SeesThroughFileSystemRedirection) {
  ASSERT_TRUE(IsWin64());
  // A file only in the 64-bit system folder; this 32-bit program normally
  // sees the 32-bit one under the same name.
  const std::wstring path = WindowsFolder() + L"\\system32\\omk_repair_native_only.txt";
  {
    FsRedirectionOff off;
    ASSERT_TRUE(test::WriteTextFile(path, "native"));
  }
  EXPECT_FALSE(test::Exists(path));
  EXPECT_TRUE(FileExistsEx(path));
  EXPECT_FALSE(test::Exists(path));  // redirection is back on for this thread
  {
    // Redirection must be off here too, or ForceDeleteFile would target the redirected name. It
    // would then report success for a missing file and leave the real one behind.
    FsRedirectionOff off;
    EXPECT_TRUE(ForceDeleteFile(path));
    EXPECT_FALSE(test::Exists(path));
  }
}

// ForceDeleteFile removes a read-only, hidden file, and a file that never existed counts as a
// success.
TEST(ForceDeleteFile, RemovesReadOnlyFilesAndAcceptsMissingOnes) {
  test::TempFolder dir(L"omk_repair_delete");
  const std::wstring locked = dir / L"locked.db";
  ASSERT_TRUE(test::WriteTextFile(locked, "data", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(ForceDeleteFile(locked));
  EXPECT_FALSE(test::Exists(locked));
  EXPECT_TRUE(ForceDeleteFile(dir / L"never-there.db"));
}

// Read-only files at every depth are removed, while the folders a and a\b stay. An empty path
// gives false.
TEST(DeleteFilesInTree, EmptiesEveryFolderButKeepsTheFolders) {
  test::TempFolder dir(L"omk_repair_tree");
  CreateDirectoryW((dir / L"a").c_str(), nullptr);
  CreateDirectoryW((dir / L"a\\b").c_str(), nullptr);
  for (const wchar_t* file : {L"top.bin", L"a\\mid.bin", L"a\\b\\deep.bin"})
    ASSERT_TRUE(test::WriteTextFile(dir / file, "x", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(DeleteFilesInTree(dir.Path()));
  for (const wchar_t* file : {L"top.bin", L"a\\mid.bin", L"a\\b\\deep.bin"}) EXPECT_FALSE(test::Exists(dir / file));
  EXPECT_TRUE(test::Exists(dir / L"a\\b"));
  EXPECT_FALSE(DeleteFilesInTree(L""));
}

// WindowsFolder matches GetWindowsDirectoryW with no trailing backslash, and AppDataFolder is the
// CSIDL_APPDATA folder with one added. 15, one of the gaps ShellFolderName leaves unnamed, gives
// an empty text.
TEST(Folders, WindowsAndSpecialFolders) {
  wchar_t windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  EXPECT_EQ(WindowsFolder(), windows);
  EXPECT_NE(WindowsFolder().back(), L'\\');
  const std::wstring appData = SpecialFolder(CSIDL_APPDATA);
  ASSERT_FALSE(appData.empty());
  EXPECT_EQ(AppDataFolder(), appData + L"\\");
  EXPECT_EQ(SpecialFolder(15), L"");
}

// The shared table names folders as ShellFolderName does. It adds LOCAL_APPDATA_LOW built from the
// profile folder, then environment variables whose values match ExpandEnv.
TEST(EnvironmentStrings, HoldsNamedFoldersThenVariables) {
  const TEnvironmentStrings& table = EnvironmentStrings();
  const std::wstring local = SpecialFolder(CSIDL_LOCAL_APPDATA);
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(table.ValueOf(L"LOCAL_APPDATA"), local);
  EXPECT_EQ(table.ValueOf(L"LOCAL_APPDATA_LOW"), SpecialFolder(CSIDL_PROFILE) + L"\\AppData\\LocalLow");
  EXPECT_EQ(table.ValueOf(L"windir"), ExpandEnv(L"%windir%"));
  EXPECT_EQ(table.ValueOf(L"TEMP"), ExpandEnv(L"%TEMP%"));
  // Folders come first: "APPDATA" (a folder) stands before "TEMP" (a variable).
  const auto& records = table.Records();
  // Gives a record's index by its exact name, or -1 if it is absent.
  auto at = [&](const wchar_t* name) {
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].Name == name) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(at(L"APPDATA"), at(L"LOCAL_APPDATA_LOW"));
  EXPECT_LT(at(L"LOCAL_APPDATA_LOW"), at(L"TEMP"));

  // ExpandNamedFolders matches folder names in any case and leaves unknown names as written.
  EXPECT_EQ(ExpandNamedFolders(L"%Local_Appdata%\\IconCache.db"), local + L"\\IconCache.db");
  EXPECT_EQ(ExpandNamedFolders(L"%NotAFolder%\\x"), L"%NotAFolder%\\x");
}

TEST(ExpandEnv, ExpandsOrLeavesTheTextAlone) {
  EXPECT_EQ(ExpandEnv(L"%SystemRoot%\\x"), WindowsFolder() + L"\\x");
  EXPECT_EQ(ExpandEnv(L"%NoSuchVariable%"), L"%NoSuchVariable%");
  // "%SystemRoot%" plus 255 letters is 267 characters. When the expansion does not fit, the text
  // comes back whole, not cut short.
  const std::wstring longText = L"%SystemRoot%" + std::wstring(255, L'a');
  EXPECT_EQ(ExpandEnv(longText), longText);  // 259 characters would not hold the expansion
}

}  // namespace
}  // namespace omk
