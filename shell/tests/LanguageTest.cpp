// Language files: the shipped files read by both readers, the first-start
// detection, loading with its fallbacks, and the lookups.
#include "shell/win/Language.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/IniText.h"
#include "platform/win/TextFile.h"
#include "shell/tests/TempFolder.h"
#include "shell/tests/WinTestSupport.h"

namespace omk {
namespace {

// The stage folder is given as a Linux path and converted to its Wine form; the trailing backslash
// lets callers append "Languages\\" directly.
std::wstring StageFolder() { return test::WinePath(OMK_STAGE_DIR_LINUX) + L"\\"; }

// The "<missing>" default tells an absent key apart from an empty value; values over 2047
// characters come back cut short.
std::wstring Profile(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t buffer[2048] = {};
  GetPrivateProfileStringW(section, key, L"<missing>", buffer, 2048, file.c_str());
  return buffer;
}

// English sets the key list: every shipped file must hold each of its section/key pairs, and the
// Windows profile functions and IniText must agree on two values of each file.
TEST(ShippedLanguages, EveryFileHasEveryKeyOfEnglishForBothReaders) {
  const std::wstring folder = StageFolder();
  std::vector<std::wstring> names = ListLanguages(folder);
  for (const wchar_t* expected : {L"English", L"German", L"French", L"Spanish", L"Brazilian Portuguese", L"Italian",
                                  L"Russian", L"Simplified Chinese", L"Japanese"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << "no language file";
  }
  IniText english;
  ASSERT_TRUE(LoadIniTextFile(folder + L"Languages\\English.ini", english));
  size_t keys = 0;
  for (const auto& section : english.ReadSections()) keys += english.ReadSection(section).size();
  // A floor on the key count keeps a nearly empty English file from letting the per-key loop pass
  // with nothing to check.
  EXPECT_GT(keys, 180u);
  for (const auto& name : names) {
    // The wide name is narrowed character by character for the trace, which is enough for these
    // ASCII file names.
    SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
    const std::wstring file = folder + L"Languages\\" + name + L".ini";
    IniText language;
    ASSERT_TRUE(LoadIniTextFile(file, language));
    for (const auto& section : english.ReadSections()) {
      for (const auto& key : english.ReadSection(section)) {
        EXPECT_TRUE(language.ValueExists(section, key)) << std::string(key.begin(), key.end());
      }
    }
    // The profile functions read the same file (UTF-16 LE with a byte-order mark).
    EXPECT_EQ(Profile(file, L"Lang", L"NativeLanguage"), language.ReadString(L"Lang", L"NativeLanguage", L"?"));
    EXPECT_EQ(Profile(file, L"Translation", L"LangCode"), language.ReadString(L"Translation", L"LangCode", L"?"));
    // Every translation of FreeMemory must keep its %s placeholder.
    EXPECT_NE(language.ReadString(L"Message", L"FreeMemory", L"").find(L"%s"), std::wstring::npos);
  }
}

// Each language ID must be claimed by the listed file's LangCode; an ID no file claims gives an
// empty name.
TEST(ShippedLanguages, EachServesItsInterfaceLanguages) {
  const std::wstring folder = StageFolder();
  std::vector<std::wstring> names = ListLanguages(folder);
  struct {
    LANGID id;
    const wchar_t* name;
  } cases[] = {
      {0x0409, L"English"},  {0x0809, L"English"},  {0x0407, L"German"},   {0x0807, L"German"},
      {0x040C, L"French"},   {0x0C0C, L"French"},   {0x0C0A, L"Spanish"},  {0x080A, L"Spanish"},
      {0x0416, L"Brazilian Portuguese"},            {0x0410, L"Italian"},  {0x0419, L"Russian"},
      {0x0804, L"Simplified Chinese"},              {0x1004, L"Simplified Chinese"},
      {0x0411, L"Japanese"}, {0x0413, L""},  // no Dutch file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectLanguage(folder, names, c.id), c.name) << std::hex << c.id;
  }
  EXPECT_EQ(NativeLanguageName(folder, L"Simplified Chinese"), L"\u7b80\u4f53\u4e2d\u6587");
  EXPECT_EQ(NativeLanguageName(folder, L"Russian"), L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
  // For a name with no file, NativeLanguageName returns the name itself.
  EXPECT_EQ(NativeLanguageName(folder, L"Klingon"), L"Klingon");
}

// Each test gets a program folder with an empty Languages subfolder.
class LanguageFolder : public testing::Test {
 protected:
  LanguageFolder() : program_(L"omk_lang") {
    CreateDirectoryW((program_.Path() + L"Languages").c_str(), nullptr);
  }
  // The active language file is process-wide state, so it is cleared to keep one test from seeing
  // another's file.
  ~LanguageFolder() override { SetActiveLanguageFile(L""); }
  void Add(const std::wstring& name, const std::wstring& text) {
    program_.WriteUtf16(L"Languages\\" + name + L".ini", text);
  }
  test::TempFolder program_;
};

// LangCode holds one or more four-digit hex IDs separated by "|", matched regardless of case; a
// file without LangCode never matches.
TEST_F(LanguageFolder, DetectionTakesTheFirstFileServingTheLanguage) {
  Add(L"Alpha", L"[Translation]\r\nLangCode=0409\r\n");
  Add(L"Beta", L"[Translation]\r\nLangCode=0804|1004\r\n");
  Add(L"Gamma", L"[Translation]\r\nLangCode=0c0a|1004\r\n");  // lower case matches too
  Add(L"Delta", L"[Lang]\r\nNativeLanguage=D\r\n");             // no LangCode
  std::vector<std::wstring> names = ListLanguages(program_.Path());
  // ListLanguages gives the file names without ".ini", one for each file present.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(DetectLanguage(program_.Path(), names, 0x0804), L"Beta");
  EXPECT_EQ(DetectLanguage(program_.Path(), names, 0x0C0A), L"Gamma");
  // Two files serve 1004: the first in the order given (directory order) wins.
  auto beta = std::find(names.begin(), names.end(), L"Beta");
  auto gamma = std::find(names.begin(), names.end(), L"Gamma");
  // Directory order is not fixed, so the expected winner is taken from the positions in the
  // returned list.
  EXPECT_EQ(DetectLanguage(program_.Path(), names, 0x1004), beta < gamma ? L"Beta" : L"Gamma");
  // Reversing the list changes the winner, so order comes from the list passed in, not from the
  // disk.
  EXPECT_EQ(DetectLanguage(program_.Path(), {L"Gamma", L"Beta"}, 0x1004), L"Gamma");
  EXPECT_EQ(DetectLanguage(program_.Path(), names, 0x0411), L"");
  // A listed name with no file is skipped, and the search goes on to the next.
  EXPECT_EQ(DetectLanguage(program_.Path(), {L"Missing", L"Alpha"}, 0x0409), L"Alpha");
  EXPECT_EQ(NativeLanguageName(program_.Path(), L"Delta"), L"D");
  EXPECT_EQ(NativeLanguageName(program_.Path(), L"Alpha"), L"Alpha");  // no key: the name
}

TEST_F(LanguageFolder, LoadingFallsBackToEnglishAndKeepsTheName) {
  Add(L"English", L"[Translation]\r\nConfirm=Confirm\r\n");
  Add(L"German", L"[Translation]\r\nConfirm=Best\u00e4tigung\r\n");
  std::wstring name = L"English", file;
  // On success the name passed in is replaced by the one loaded and file gets its full path.
  LoadLanguage(program_.Path(), L"German", &name, &file);
  EXPECT_EQ(name, L"German");
  EXPECT_EQ(file, program_.Path() + L"Languages\\German.ini");
  EXPECT_EQ(ActiveLanguageFile(), file);
  EXPECT_EQ(Translate(L"Translation", L"Confirm", L"x"), L"Best\u00e4tigung");

  name = L"Dutch";
  // When the requested file is missing, name and file still point at it, but the active file
  // becomes English.
  LoadLanguage(program_.Path(), L"Dutch", &name, &file);
  EXPECT_EQ(name, L"Dutch");  // stays, and is saved again at exit
  EXPECT_EQ(file, program_.Path() + L"Languages\\Dutch.ini");
  EXPECT_EQ(ActiveLanguageFile(), program_.Path() + L"Languages\\English.ini");
  EXPECT_EQ(Translate(L"Translation", L"Confirm", L"x"), L"Confirm");

  name = L"";  // an empty "Lang": English is used, the name stays empty
  LoadLanguage(program_.Path(), L"", &name, &file);
  EXPECT_EQ(name, L"");
  EXPECT_EQ(ActiveLanguageFile(), program_.Path() + L"Languages\\English.ini");
}

// The missing-English error ends the process, so a separate probe program runs it; the probe
// writes the message it would show to shown.txt in the program folder.
TEST_F(LanguageFolder, WithoutEnglishTheProcessEndsAfterTheError) {
  const std::wstring probe = test::WinePath(OMK_PROBE_LINUX);
  // A backslash just before the closing quote would make the quote part of the argument under
  // Windows command-line parsing.
  const std::wstring folder = program_.Path().substr(0, program_.Path().size() - 1);  // no "\\" before the quote
  EXPECT_EQ(test::RunToEnd(probe, L"loadlang \"" + folder + L"\" German"),
            static_cast<int>(kLanguageMissingExitCode));
  std::string shown = program_.Read(L"shown.txt");
  std::wstring expected = std::wstring(L"Error|") + kLanguageMissingText;
  // The file is read as raw UTF-16 code units: half the byte count, with no byte-order mark
  // expected.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(shown.data()), shown.size() / 2), expected);
  Add(L"English", L"[Translation]\r\n");
  // With English present, the missing German falls back to it and the probe exits normally.
  EXPECT_EQ(test::RunToEnd(probe, L"loadlang \"" + folder + L"\" German"), 0);
}

// With no active file, Translate returns its default and the font getters give DEFAULT_CHARSET,
// Tahoma and 8.
TEST_F(LanguageFolder, TranslateReadsTheActiveFile) {
  EXPECT_EQ(Translate(L"Translation", L"Confirm", L"Confirm"), L"Confirm");  // no file in use
  EXPECT_EQ(LangCharset(), DEFAULT_CHARSET);
  EXPECT_EQ(LangFontName(), L"Tahoma");
  EXPECT_EQ(LangFontSize(), 8);
  // This file covers a comment line, a key with a leading space and an empty value, a value that
  // itself contains "=", a charset given by name, and a hex font size.
  Add(L"Test", L"; comment\r\n[Translation]\r\nDefaultCharSet=GB2312_CHARSET\r\nDefaultFont=SimSun\r\n"
               L"DefaultFontSize=0x0A\r\n FrmHome.lblhint.caption = \r\nconfirm = Yes = really \r\n"
               L"[PCIssues]\r\nDNSError=\u7f51\u9875\r\n");
  SetActiveLanguageFile(program_.Path() + L"Languages\\Test.ini");
  // A key that is present with an empty value gives "", not the default.
  EXPECT_EQ(Translate(L"Translation", L"FrmHome.lblhint.caption", L"Ever encountered"), L"");  // present, empty
  // Section and key match regardless of case; only the first "=" splits, and spaces around the
  // value are trimmed.
  EXPECT_EQ(Translate(L"translation", L"CONFIRM", L"x"), L"Yes = really");
  EXPECT_EQ(Translate(L"PCIssues", L"DNSError", L"x"), L"\u7f51\u9875");
  EXPECT_EQ(Translate(L"PCIssues", L"Missing", L"default"), L"default");
  // An empty section or key gives the default.
  EXPECT_EQ(Translate(L"", L"Confirm", L"default"), L"default");
  EXPECT_EQ(Translate(L"Translation", L"", L"default"), L"default");
  EXPECT_EQ(LangCharset(), GB2312_CHARSET);
  EXPECT_EQ(LangFontName(), L"SimSun");
  // "0x0A" is read as hex: 10.
  EXPECT_EQ(LangFontSize(), 10);

  Add(L"Odd", L"[Translation]\r\nDefaultCharSet=KLINGON_CHARSET\r\nDefaultFontSize=big\r\n");
  SetActiveLanguageFile(program_.Path() + L"Languages\\Odd.ini");
  // An unknown charset name gives DEFAULT_CHARSET and an unreadable size gives 8.
  EXPECT_EQ(LangCharset(), DEFAULT_CHARSET);
  EXPECT_EQ(LangFontSize(), 8);
  Add(L"Plain", L"[Other]\r\n");
  SetActiveLanguageFile(program_.Path() + L"Languages\\Plain.ini");
  // A readable file with no DefaultCharSet gives ANSI_CHARSET, unlike the DEFAULT_CHARSET seen
  // with no file at all.
  EXPECT_EQ(LangCharset(), ANSI_CHARSET);
}

TEST_F(LanguageFolder, AnsiAndBrokenFilesAreReadWithoutHarm) {
  // A single-byte file without a byte-order mark is read as well.
  program_.Write(L"Languages\\Ansi.ini", "[Lang]\r\nNativeLanguage=Plain\r\n[Translation]\r\nLangCode=0409\r\nError=Oops\r\n");
  EXPECT_EQ(NativeLanguageName(program_.Path(), L"Ansi"), L"Plain");
  EXPECT_EQ(DetectLanguage(program_.Path(), {L"Ansi"}, 0x0409), L"Ansi");
  SetActiveLanguageFile(program_.Path() + L"Languages\\Ansi.ini");
  EXPECT_EQ(Translate(L"Translation", L"Error", L"Error"), L"Oops");

  // The explicit length of 12 keeps the embedded NUL bytes; the loop then appends 200 arbitrary
  // bytes.
  std::string junk("\xFE\xFF\x00[\x00\x00\xD8=\n\r", 12);  // UTF-16 BE mark and a lone surrogate
  for (int i = 0; i < 200; ++i) junk += static_cast<char>(i * 37);
  program_.Write(L"Languages\\Junk.ini", junk);
  EXPECT_EQ(DetectLanguage(program_.Path(), {L"Junk"}, 0x0409), L"");
  SetActiveLanguageFile(program_.Path() + L"Languages\\Junk.ini");
  EXPECT_EQ(Translate(L"Translation", L"Error", L"Error"), L"Error");
  // A path to a file that does not exist leaves no reader, and Translate falls back to its
  // default.
  SetActiveLanguageFile(program_.Path() + L"Languages\\Gone.ini");
  EXPECT_EQ(LangReader(), nullptr);
  EXPECT_EQ(Translate(L"Translation", L"Error", L"Error"), L"Error");
}

}  // namespace
}  // namespace omk
