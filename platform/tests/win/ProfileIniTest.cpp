/*
 * Tests ProfileIni against real files in a temporary folder. A fixture writes the same config
 * bytes before each test, and the tests then read, write and delete through ProfileIni and read
 * the results back. Values come back trimmed, numbers may be hexadecimal with either case of
 * prefix, section names match ignoring case, and a value that is no truth value gives the caller's
 * default. A missing file gives defaults everywhere. EnsureUnicodeFile turns ANSI, UTF-8 and
 * UTF-16 BE files into UTF-16 LE, keeping their text, so later writes can hold any characters; a
 * second reader, IniText, confirms the bytes on disk.
 */
#include "platform/win/ProfileIni.h"

#include <gtest/gtest.h>

#include "platform/IniText.h"
#include "platform/TextCodec.h"
#include "platform/win/TextFile.h"
#include "platform/tests/win/TempFolder.h"

namespace omk {

class ProfileIniTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteBytes(ini_.Path(), kConfig)); }

  // Lang is present but empty. CheckUpdate holds no truth value. Msgid and Hex differ in the case
  // of their hex prefix and digits. Spaced has blanks around its name and value, and an '=' inside
  // the value.
  static inline const std::string kConfig =
      "[General]\r\n"
      "Lang=\r\n"
      "CheckUpdate=abc\r\n"
      "Getnews=0\r\n"
      "Msgid=0x1F\r\n"
      "Hex=0XfF\r\n"
      "Spaced = value with = sign \r\n"
      "[Other]\r\n"
      "A=1\r\n"
      "B=2\r\n";
  TempFolder folder_;
  // Declared after folder_, so the folder exists when its File() path is taken to build ini_.
  ProfileIni ini_{folder_.File(L"Config.ini")};
};

TEST_F(ProfileIniTest, ReadsTextNumbersAndTruthValues) {
  EXPECT_EQ(ini_.ReadString(L"General", L"Lang", L"English"), L"");  // present, empty
  EXPECT_TRUE(ini_.ValueExists(L"General", L"Lang"));
  EXPECT_EQ(ini_.ReadString(L"general", L"MISSING", L"dflt  "), L"dflt  ");
  EXPECT_FALSE(ini_.ValueExists(L"General", L"Missing"));
  EXPECT_EQ(ini_.ReadString(L"General", L"Spaced", L""), L"value with = sign");
  // `abc` is read as neither true nor false, so the default comes back; asking with both defaults
  // proves it.
  EXPECT_TRUE(ini_.ReadBool(L"General", L"CheckUpdate", true));  // abc: the default
  EXPECT_FALSE(ini_.ReadBool(L"General", L"CheckUpdate", false));
  EXPECT_FALSE(ini_.ReadBool(L"General", L"Getnews", true));
  // 0x1F gives 31 and 0XfF gives 255. The empty Lang value is no number, so it gives the default
  // 5.
  EXPECT_EQ(ini_.ReadInteger(L"General", L"Msgid", 0), 31);
  EXPECT_EQ(ini_.ReadInteger(L"General", L"Hex", 0), 255);
  EXPECT_EQ(ini_.ReadInteger(L"General", L"Lang", 5), 5);
  EXPECT_TRUE(ini_.SectionExists(L"other"));
  EXPECT_FALSE(ini_.SectionExists(L"Absent"));
  EXPECT_EQ(ini_.ReadSection(L"Other"), (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(ini_.ReadSections(), (std::vector<std::wstring>{L"General", L"Other"}));
}

TEST_F(ProfileIniTest, LongValuesAreCutAt2047Characters) {
  std::wstring longValue(3000, L'x');
  ASSERT_TRUE(ini_.WriteString(L"General", L"Long", longValue));
  EXPECT_EQ(ini_.ReadString(L"General", L"Long", L""), std::wstring(2047, L'x'));
}

TEST_F(ProfileIniTest, WritesEraseAndDelete) {
  ASSERT_TRUE(ini_.WriteBool(L"General", L"CheckUpdate", false));
  ASSERT_TRUE(ini_.WriteInteger(L"General", L"Msgid", -3));
  // The value holds a line break followed by text shaped like a key. It must not create a new
  // Msgid line: the read-back shows the break stored as two blanks, and Msgid keeps -3.
  ASSERT_TRUE(ini_.WriteString(L"General", L"UserName", L"line one\r\nMsgid=99"));
  EXPECT_EQ(ini_.ReadString(L"General", L"CheckUpdate", L""), L"0");
  EXPECT_EQ(ini_.ReadInteger(L"General", L"Msgid", 0), -3);  // not forged by the line break
  EXPECT_EQ(ini_.ReadString(L"General", L"UserName", L""), L"line one  Msgid=99");
  ASSERT_TRUE(ini_.DeleteKey(L"General", L"Msgid"));
  EXPECT_FALSE(ini_.ValueExists(L"General", L"Msgid"));
  // Erasing a section removes its keys too and leaves the other sections and their values alone.
  ASSERT_TRUE(ini_.EraseSection(L"Other"));
  EXPECT_FALSE(ini_.SectionExists(L"Other"));
  EXPECT_FALSE(ini_.ValueExists(L"Other", L"A"));
  EXPECT_TRUE(ini_.ValueExists(L"General", L"Lang"));
}

TEST(ProfileIniMissingFile, GivesDefaults) {
  TempFolder folder;
  ProfileIni ini(folder.File(L"none.ini"));
  EXPECT_EQ(ini.ReadString(L"S", L"K", L"d"), L"d");
  EXPECT_EQ(ini.ReadInteger(L"S", L"K", 4), 4);
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(ini.SectionExists(L"S"));
}

// Text outside the ANSI code page survives only in a UTF-16 LE file.
TEST(ProfileIniUnicode, NewFileKeepsAnyText) {
  TempFolder folder;
  // Chinese, Cyrillic and a character outside the Basic Multilingual Plane, which UTF-16 stores as
  // a surrogate pair.
  const std::wstring title = L"\u4e2d\u6587 \u0420\u0443\u0441 \U0001F600";
  ProfileIni ini(folder.File(L"Tip.ini"));
  ASSERT_TRUE(ini.EnsureUnicodeFile());
  ASSERT_TRUE(ini.EnsureUnicodeFile());  // again: unchanged
  ASSERT_TRUE(ini.WriteString(L"Tip0", L"Title", title));
  EXPECT_EQ(ini.ReadString(L"Tip0", L"Title", L""), title);
  std::string bytes;
  ASSERT_TRUE(LoadFileBytes(ini.Path(), bytes));
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // Read again through the separate IniText parser, and with names in other case. This shows the
  // file itself holds the text, not just ProfileIni's view of it.
  IniText text;
  ASSERT_TRUE(LoadIniTextFile(ini.Path(), text));
  EXPECT_EQ(text.ReadString(L"tip0", L"title", L""), title);
}

TEST(ProfileIniUnicode, ExistingFilesAreConvertedKeepingTheirText) {
  TempFolder folder;
  // The cases are ANSI without a mark, UTF-8 with its mark, and UTF-16 BE with its mark, a bare
  // `\n` line break and no final break. The BE bytes contain zeros, so their length of 36 is given
  // explicitly.
  struct Case {
    const wchar_t* name;
    std::string bytes;
  } cases[] = {
      {L"ansi.ini", "[S]\r\nK=plain value\r\n"},
      {L"utf8.ini", "\xEF\xBB\xBF[S]\r\nK=plain value\r\n"},
      {L"be.ini", std::string("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0p\0l\0a\0i\0n\0 \0v\0a\0l\0u\0e", 36)},
  };
  for (const auto& c : cases) {
    ProfileIni ini(folder.File(c.name));
    ASSERT_TRUE(WriteBytes(ini.Path(), c.bytes));
    ASSERT_TRUE(ini.EnsureUnicodeFile()) << c.name;
    std::string bytes;
    ASSERT_TRUE(LoadFileBytes(ini.Path(), bytes));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << c.name;
    EXPECT_EQ(ini.ReadString(L"S", L"K", L""), L"plain value") << c.name;
    // After conversion, a character outside the ANSI code page must be writable and read back
    // unchanged.
    ASSERT_TRUE(ini.WriteString(L"S", L"New", L"\u4e2d"));
    EXPECT_EQ(ini.ReadString(L"S", L"New", L""), L"\u4e2d") << c.name;
  }
}

}  // namespace omk
