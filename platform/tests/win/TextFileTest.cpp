/*
 * Tests for reading and saving text files: the same INI text with no mark, a UTF-8 mark or either
 * UTF-16 mark must load to the same keys; unmarked bytes decode through the ANSI code page; a
 * missing file leaves the output untouched; and saving replaces a file whole without leaving its
 * ".omk-new" side file.
 */
#include "platform/win/TextFile.h"

#include <gtest/gtest.h>

#include "platform/IniText.h"
#include "platform/TextCodec.h"
#include "platform/tests/win/TempFolder.h"

namespace omk {

TEST(TextFile, LanguageFileInEveryEncodingReadsAlike) {
  TempFolder folder;
  const std::wstring text = L"[Translation]\r\nLangCode = 0409|0809\r\nFrmHome.lblhint.caption=\r\n";
  std::string be;
  for (char c : WideToUtf16LeBytes(text)) be += c;
  // Swapping each byte pair turns the little-endian units into big-endian ones.
  for (size_t i = 0; i < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  const std::string files[] = {
      WideToUtf8(text),                             // ANSI (ASCII text reads alike)
      "\xEF\xBB\xBF" + WideToUtf8(text),            // UTF-8
      "\xFF\xFE" + WideToUtf16LeBytes(text),        // UTF-16 LE
      "\xFE\xFF" + be,                              // UTF-16 BE
  };
  for (const auto& bytes : files) {
    std::wstring path = folder.File(L"English.ini");
    ASSERT_TRUE(WriteBytes(path, bytes));
    IniText ini;
    ASSERT_TRUE(LoadIniTextFile(path, ini));
    // Section and key are read in other case than written, so lookups are expected to ignore case.
    EXPECT_EQ(ini.ReadString(L"translation", L"langcode", L""), L"0409|0809");
    // An empty value must read as empty, not fall back to the default.
    EXPECT_EQ(ini.ReadString(L"Translation", L"FrmHome.lblhint.caption", L"dflt"), L"");
  }
}

TEST(TextFile, WithoutMarkTheAnsiCodePageIsUsed) {
  std::string bytes = "caf\xE9";
  wchar_t expected[8] = {};
  // The expected text comes from the same code page the decoder should use, so the test holds
  // under any system locale.
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), 4, expected, 8);
  EXPECT_EQ(DecodeTextBytes(bytes), expected);
  EXPECT_EQ(DecodeTextBytes(""), L"");
}

TEST(TextFile, MissingFileLeavesOutputUnchanged) {
  TempFolder folder;
  IniText ini(L"[keep]\na=1");
  EXPECT_FALSE(LoadIniTextFile(folder.File(L"absent.ini"), ini));
  EXPECT_TRUE(ini.SectionExists(L"keep"));
  std::wstring text = L"keep";
  EXPECT_FALSE(LoadTextFile(folder.File(L"absent.ini"), text));
  EXPECT_EQ(text, L"keep");
}

TEST(TextFile, SaveReplacesWholeFile) {
  TempFolder folder;
  std::wstring path = folder.File(L"out.txt");
  ASSERT_TRUE(SaveFileBytes(path, "first version, longer"));
  ASSERT_TRUE(SaveFileBytes(path, "second"));
  std::string bytes;
  ASSERT_TRUE(LoadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "second");
  EXPECT_EQ(GetFileAttributesW((path + L".omk-new").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(SaveFileBytes(folder.File(L"no\\such\\folder.txt"), "x"));
}

}  // namespace omk
