// The data folder and its registry record, for real under Wine (a 64-bit
// prefix, so the 32-bit and 64-bit registry views are separate).
#include "shell/win/DataFolder.h"

#include <gtest/gtest.h>

#include "platform/win/Handles.h"
#include "shell/tests/TempFolder.h"
#include "platform/win/ServerSettingsFile.h"

namespace omk {
namespace {

// With config.ini in the program folder, that folder is the data folder and the application data
// path is not used; the result always ends in a backslash.
TEST(DataFolder, PortableWhenConfigLiesBesideTheProgram) {
  test::TempFolder program(L"omk_portable");
  test::TempFolder app_data(L"omk_appdata");
  program.Write(L"config.ini", "[General]\r\n");
  EXPECT_EQ(ResolveDataFolder(program.Path(), app_data.Path()), program.Path());
  // without the trailing backslash too
  std::wstring bare = program.Path().substr(0, program.Path().size() - 1);
  EXPECT_EQ(ResolveDataFolder(bare, app_data.Path()), program.Path());
}

TEST(DataFolder, ApplicationDataFolderIsCreatedWithItsParents) {
  test::TempFolder program(L"omk_program");
  test::TempFolder app_data(L"omk_appdata2");
  std::wstring nested = app_data.Path() + L"Roaming\\Deep";
  // Neither "Roaming" nor "Deep" exists yet, so every missing parent must be created; the result
  // gets a backslash added before and after the product folder.
  EXPECT_EQ(ResolveDataFolder(program.Path(), nested), nested + L"\\Orvel Mendkit\\");
  DWORD attributes = GetFileAttributesW((nested + L"\\Orvel Mendkit").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // An application data folder that cannot be made falls back to the program folder.
  program.Write(L"blocker", "x");
  // "blocker" is a file, so no folder can be made beneath it and creation fails.
  EXPECT_EQ(ResolveDataFolder(program.Path(), program.Path() + L"blocker"), program.Path());
  // The system's own application data folder by default.
  std::wstring real = ResolveDataFolder(program.Path());
  EXPECT_NE(real, program.Path());
  EXPECT_NE(real.find(L"\\Orvel Mendkit\\"), std::wstring::npos);
}

// Any failure yields "?", which can never equal a real path, so a failed read shows up as a plain
// mismatch.
std::wstring ReadDataPath(REGSAM view, const wchar_t* key_path) {
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS) return L"?";
  wchar_t buffer[1024] = {};
  // One wchar_t of the zeroed buffer is kept back, so the result stays terminated even if the
  // stored value has no terminator.
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  DWORD type = 0;
  if (RegQueryValueExW(key.Get(), kDataPathValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS || type != REG_SZ) {
    return L"?";
  }
  return buffer;
}

// The same value must be seen through the default view, the explicit 32-bit view, and the
// Wow6432Node path read through the 64-bit view, where 32-bit keys are kept.
TEST(DataFolder, RecordLandsInThe32BitView) {
  const std::wstring folder = L"C:\\users\\someone\\Application Data\\Orvel Mendkit\\";
  ASSERT_TRUE(RecordDataFolder(folder));
  EXPECT_EQ(ReadDataPath(0, kDataPathKey), folder);
  EXPECT_EQ(ReadDataPath(KEY_WOW64_64KEY, L"SOFTWARE\\Wow6432Node\\Orvelsoft\\OrvelMendkit"), folder);
  EXPECT_EQ(ReadDataPath(KEY_WOW64_32KEY, kDataPathKey), folder);
  ASSERT_TRUE(RecordDataFolder(L"D:\\portable\\"));  // every start writes it anew
  EXPECT_EQ(ReadDataPath(KEY_WOW64_32KEY, kDataPathKey), L"D:\\portable\\");
}

// With no Servers.ini every field keeps the built-in value.
TEST(ServerSettingsFile, OverridesComeFromServersIniOfTheProgramFolder) {
  test::TempFolder program(L"omk_servers");
  ServerSettings none = LoadServerSettings(program.Path());
  EXPECT_EQ(none.help_forum, L"http://forum.orvelsoft.example");
  EXPECT_EQ(none.forum_fallback_password, L"Tnpw508");

  program.WriteUtf16(L"Servers.ini",
                     L"[Addresses]\r\n; local server\r\nWebSite=http://127.0.0.1:8080\r\n"
                     L"AssistInterface=http://127.0.0.1:8080/assist\r\n[Forum]\r\nAccessKey=\u00e9key\r\n"
                     L"FallbackPassword=\r\n");
  ServerSettings utf16 = LoadServerSettings(program.Path());
  EXPECT_EQ(utf16.web_site, L"http://127.0.0.1:8080");
  // A trailing slash is added to the assist address ("…/assist" becomes "…/assist/"), and the ";"
  // line is taken as a comment.
  EXPECT_EQ(utf16.assist_interface, L"http://127.0.0.1:8080/assist/");
  EXPECT_EQ(utf16.forum_access_key, L"\u00e9key");
  EXPECT_EQ(utf16.forum_fallback_password, L"Tnpw508");  // empty: the build's value
  EXPECT_EQ(utf16.help_forum, L"http://forum.orvelsoft.example");

  program.Write(L"Servers.ini", "[Addresses]\r\nHelpForum = http://localhost:9000/ \r\n");
  EXPECT_EQ(LoadServerSettings(program.Path()).help_forum, L"http://localhost:9000");
  // The explicit length of 9 keeps the leading NUL byte; an unreadable file leaves the built-in
  // values.
  program.Write(L"Servers.ini", std::string("\x00\xFF\x01[garbage", 9));
  EXPECT_EQ(LoadServerSettings(program.Path()).help_forum, L"http://forum.orvelsoft.example");
}

}  // namespace
}  // namespace omk
