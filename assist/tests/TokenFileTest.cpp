// The token in assist.ini, written and read through the real profile
// functions and the data protection of the current user.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "assist/TokenFile.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/Secrets.h"

namespace omk {
namespace {

// Path of a file in the temp folder, deleted first so each run starts without it; the folder
// GetTempPathW gives ends with a backslash, so the name is appended directly.
std::wstring TempIni(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  std::wstring path = std::wstring(folder) + name;
  DeleteFileW(path.c_str());
  return path;
}

// The whole file as raw bytes, or an empty string when it cannot be opened.
std::string FileBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(file, block, sizeof(block), &got, nullptr) && got > 0) bytes.append(block, got);
  CloseHandle(file);
  return bytes;
}

}  // namespace

TEST(TokenFile, StoredProtectedAndReadBack) {
  const std::wstring path = TempIni(L"assist-token-test.ini");
  EXPECT_EQ(LoadUserToken(path), L"") << "missing file";
  ASSERT_TRUE(SaveUserToken(path, L"sEcReT-t0ken"));
  EXPECT_EQ(FileBytes(path).find("sEcReT-t0ken"), std::string::npos) << "never in the clear";
  // The value stored under the key must carry the protected form.
  const std::wstring stored = ProfileIni(path).ReadString(L"Assist", L"UserToken", L"");
  EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
  EXPECT_EQ(LoadUserToken(path), L"sEcReT-t0ken");

  // Saving an empty token keeps the key with an empty value instead of removing it.
  ASSERT_TRUE(SaveUserToken(path, L""));
  EXPECT_TRUE(ProfileIni(path).ValueExists(L"Assist", L"UserToken"));
  EXPECT_EQ(ProfileIni(path).ReadString(L"Assist", L"UserToken", L"x"), L"");

  // A value without the protected form is read as a plain token, so files written before
  // protection keep working.
  ASSERT_TRUE(ProfileIni(path).WriteString(L"Assist", L"UserToken", L"plain-old"));
  EXPECT_EQ(LoadUserToken(path), L"plain-old") << "a value from before protection";
  // A value that has the protected prefix but cannot be unprotected reads as no token.
  ASSERT_TRUE(ProfileIni(path).WriteString(L"Assist", L"UserToken", L"dpapi1:AAAAdamaged"));
  EXPECT_EQ(LoadUserToken(path), L"") << "a damaged protected value is no token";
  DeleteFileW(path.c_str());
}

}  // namespace omk
