/*
 * Checks that a settings file changes only through a committed copy. ProfileIniSave starts a copy
 * beside the file, and writes go to that copy through Ini(). Commit() then replaces the file with
 * the copy. A save destroyed without Commit() leaves the old file byte for byte and removes its
 * `.omk-new` copy. A path in a missing folder fails both at the start and at Commit().
 */
#include "platform/win/ProfileIniSave.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "platform/win/TextFile.h"
#include "platform/tests/win/TempFolder.h"

namespace omk {
namespace {

// A UTF-16 LE file with its byte-order mark. The length 22 is given explicitly because the bytes
// hold zeros, and those zeros would otherwise end the literal early.
const std::string kUtf16File = std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x16\x04\r\0\n\0", 22);

std::string Bytes(const std::wstring& path) {
  std::string bytes;
  LoadFileBytes(path, bytes);
  return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(ProfileIniSave, TheFileChangesOnlyWhenTheCopyIsCommitted) {
  TempFolder folder;
  const std::wstring path = folder.File(L"Settings.ini");
  ASSERT_TRUE(WriteBytes(path, kUtf16File));
  {
    ProfileIniSave save(path);
    ASSERT_TRUE(save.Started());
    ASSERT_TRUE(save.Ini().WriteString(L"B", L"name", L"\u5f20\u4f1f"));
    EXPECT_EQ(Bytes(path), kUtf16File);  // untouched while the copy is written
  }
  EXPECT_EQ(Bytes(path), kUtf16File);  // not committed: the old file stays
  EXPECT_FALSE(Exists(path + L".omk-new"));

  ProfileIniSave save(path);
  ASSERT_TRUE(save.Ini().WriteString(L"B", L"name", L"\u5f20\u4f1f"));
  ASSERT_TRUE(save.Commit());
  EXPECT_FALSE(Exists(path + L".omk-new"));
  const std::string bytes = Bytes(path);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");  // the file's encoding, so its text stays whole
  ProfileIni back(path);
  EXPECT_EQ(back.ReadString(L"A", L"k", L""), L"\u0416");  // the rest of the file stays
  EXPECT_EQ(back.ReadString(L"B", L"name", L""), L"\u5f20\u4f1f");
}

TEST(ProfileIniSave, AMissingFileIsCreatedAndAMissingFolderFails) {
  TempFolder folder;
  const std::wstring path = folder.File(L"New.ini");
  ProfileIniSave save(path);
  ASSERT_TRUE(save.Started());
  ASSERT_TRUE(save.Ini().WriteInteger(L"S", L"n", 5));
  ASSERT_TRUE(save.Commit());
  EXPECT_EQ(ProfileIni(path).ReadInteger(L"S", L"n", 0), 5);

  // In a folder that does not exist, Started() is false. A write can still be called on Ini(), and
  // Commit() then reports failure.
  ProfileIniSave nowhere(folder.File(L"no such folder\\New.ini"));
  EXPECT_FALSE(nowhere.Started());
  nowhere.Ini().WriteInteger(L"S", L"n", 5);
  EXPECT_FALSE(nowhere.Commit());
}

}  // namespace
}  // namespace omk
