// Text rules of the system helpers, without Windows.
#include <gtest/gtest.h>

#include <set>

#include "platform/AddressOpening.h"
#include "platform/CommandPath.h"
#include "platform/EnvironmentStrings.h"
#include "platform/FileInfo.h"
#include "platform/FormatSize.h"
#include "platform/PathText.h"
#include "platform/RandomLetters.h"
#include "platform/RegistryView.h"

namespace omk {
namespace {


// Below 1024 a size shows whole bytes with a thousands separator. The unit changes only at exact
// powers of 1024, so 1048575 stays in KB and rounds to 1,024.0. GB is the largest unit: 5 × 2^40
// bytes shows as 5,120.0 GB.
TEST(FormatSize, PicksTheUnitAtEachBoundary) {
  const struct {
    int64_t bytes;
    const wchar_t* text;
  } cases[] = {
      {0, L"0 Bytes"},
      {1023, L"1,023 Bytes"},
      {1024, L"1.0 KB"},
      {1536, L"1.5 KB"},
      {1048575, L"1,024.0 KB"},
      {1048576, L"1.0 MB"},
      {1073741823, L"1,024.0 MB"},
      {1073741824, L"1.0 GB"},
      {5368709120LL * 1024, L"5,120.0 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
}

// A zero or negative count gives an empty text.
TEST(RandomLetters, GivesLowerCaseLettersAndDiffersBetweenQuickCalls) {
  EXPECT_EQ(RandomLetters(0), L"");
  EXPECT_EQ(RandomLetters(-3), L"");
  const std::wstring a = RandomLetters(16);
  ASSERT_EQ(a.size(), 16u);
  for (wchar_t c : a) EXPECT_TRUE(c >= L'a' && c <= L'z');
  // Two calls within the same clock tick must not repeat each other.
  EXPECT_NE(RandomLetters(16), RandomLetters(16));
}

// Blanks are trimmed, and a leading double- or single-quoted path is taken without its quotes and
// arguments. Both quote kinds are removed when nested, and an unclosed leading quote is just
// dropped. Three quotes of one kind inside a path give an empty text, while two leave the path as
// it is.
TEST(CleanCommandPath, RemovesQuotesAndRejectsUnbalancedOnes) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"  C:\\Windows\\x.exe  ", L"C:\\Windows\\x.exe"},
      {L"\"C:\\Program Files\\Tool\\svc.exe\" -run", L"C:\\Program Files\\Tool\\svc.exe"},
      {L"'C:\\Tool\\a.exe' /x", L"C:\\Tool\\a.exe"},
      {L"'\"C:\\Both\\b.exe\"'", L"C:\\Both\\b.exe"},
      {L"\"C:\\Open\\no-end.exe", L"C:\\Open\\no-end.exe"},
      {L"C:\\a\"b\"c\"d.exe", L""},
      {L"C:\\a'b'c'd.exe", L""},
      {L"C:\\a\"b\"c.exe", L"C:\\a\"b\"c.exe"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanCommandPath(c.in), c.out) << c.in;
}

// The same folder is passed for all three folder arguments, so each expected path holds whichever
// argument a prefix is taken from. Arguments after the program are cut even when the extension is
// upper case. A relative "system32" path, \SystemRoot and \windir all resolve under that folder,
// and the case of the rest of the path is kept.
TEST(NormalizeServiceImagePath, TurnsRecordedPathsIntoFiles) {
  const std::wstring win = L"C:\\Windows";
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"C:\\Windows\\system32\\svchost.exe -k netsvcs", L"C:\\Windows\\system32\\svchost.exe"},
      {L"\"C:\\Program Files\\Tool\\svc.exe\" --service", L"C:\\Program Files\\Tool\\svc.exe"},
      {L"system32\\drivers\\beep.sys", L"C:\\Windows\\system32\\drivers\\beep.sys"},
      {L"System32\\spoolsv.exe", L"C:\\Windows\\System32\\spoolsv.exe"},
      {L"\\SystemRoot\\System32\\drivers\\disk.sys", L"C:\\Windows\\System32\\drivers\\disk.sys"},
      {L"\\windir\\regedit.exe", L"C:\\Windows\\regedit.exe"},
      {L"C:\\Tool\\app.EXE /s", L"C:\\Tool\\app.EXE"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeServiceImagePath(c.in, win, win, win), c.out) << c.in;
}

// A false first flag gives 0. Otherwise the 64-bit view is chosen, except when the second flag
// (marked Vista) is set and the path contains WOW6432Node in any case, which gives the 32-bit
// view.
TEST(NativeViewFlag, FollowsTheWow6432NodeRule) {
  EXPECT_EQ(NativeViewFlag(false, false, L"SOFTWARE\\WOW6432Node\\X"), 0u);
  EXPECT_EQ(NativeViewFlag(true, false, L"SOFTWARE\\X"), kViewFlag64);
  EXPECT_EQ(NativeViewFlag(true, false, L"SOFTWARE\\WOW6432Node\\X"), kViewFlag64);  // Windows 7
  EXPECT_EQ(NativeViewFlag(true, true, L"SOFTWARE\\wow6432node\\X"), kViewFlag32);   // Vista
  EXPECT_EQ(NativeViewFlag(true, true, L"SOFTWARE\\X"), kViewFlag64);
}

// Add refuses a name already present in any case and keeps the first value.
TEST(EnvironmentStrings, FirstValueWinsAndNamesIgnoreCase) {
  TEnvironmentStrings table;
  EXPECT_TRUE(table.Add(L"LOCAL_APPDATA", L"C:\\Users\\u\\AppData\\Local"));
  EXPECT_FALSE(table.Add(L"local_appdata", L"D:\\elsewhere"));
  EXPECT_TRUE(table.Add(L"LOCAL_APPDATA_LOW", L"C:\\Users\\u\\AppData\\LocalLow"));
  EXPECT_EQ(table.Records().size(), 2u);
  EXPECT_EQ(table.ValueOf(L"Local_AppData"), L"C:\\Users\\u\\AppData\\Local");

  // Names match whole, between percent signs: LOCAL_APPDATA_LOW is not taken for its prefix
  // LOCAL_APPDATA. Unknown names stay as written.
  EXPECT_EQ(table.Expand(L"%Local_Appdata%\\IconCache.db"), L"C:\\Users\\u\\AppData\\Local\\IconCache.db");
  EXPECT_EQ(table.Expand(L"%LOCAL_APPDATA_LOW%\\x"), L"C:\\Users\\u\\AppData\\LocalLow\\x");
  EXPECT_EQ(table.Expand(L"%NoSuchName%\\a and %local_appdata%"),
            L"%NoSuchName%\\a and C:\\Users\\u\\AppData\\Local");
  EXPECT_EQ(table.Expand(L"plain text"), L"plain text");
}

TEST(ShellFolderName, NamesTheFoldersAndSkipsTheGaps) {
  EXPECT_EQ(ShellFolderName(0), L"DESKTOP");
  EXPECT_EQ(ShellFolderName(7), L"STARTUP");
  EXPECT_EQ(ShellFolderName(12), L"MYDOCUMENTS");
  EXPECT_EQ(ShellFolderName(26), L"APPDATA");
  EXPECT_EQ(ShellFolderName(28), L"LOCAL_APPDATA");
  EXPECT_EQ(ShellFolderName(38), L"PROGRAM_FILES");
  EXPECT_EQ(ShellFolderName(40), L"PROFILE");
  EXPECT_EQ(ShellFolderName(59), L"CDBURN_AREA");
  // Indices -1 to 61 make 63 values. Only -1, 61 and the five gaps are unnamed, leaving 56.
  int named = 0;
  for (int i = -1; i <= 61; ++i) named += ShellFolderName(i).empty() ? 0 : 1;
  EXPECT_EQ(named, 61 - 5);
  for (int gap : {15, 50, 51, 52, 60}) EXPECT_EQ(ShellFolderName(gap), L"") << gap;
}

TEST(VersionInfoCountsAsMicrosoft, JudgesTheMakerTexts) {
  TFileInfo other;
  other.CompanyName = L"Elsewhere Tools Ltd";
  EXPECT_FALSE(VersionInfoCountsAsMicrosoft(other));
  TFileInfo blank;
  blank.CompanyName = L"  ";
  EXPECT_TRUE(VersionInfoCountsAsMicrosoft(blank));
  TFileInfo maker = other;
  maker.LegalCopyright = L"(C) MICROSOFT CORPORATION. All rights reserved.";
  EXPECT_TRUE(VersionInfoCountsAsMicrosoft(maker));
  TFileInfo host = other;
  host.LegalTrademarks = L"svchost";
  EXPECT_TRUE(VersionInfoCountsAsMicrosoft(host));
}

// A blank address gives an empty File, and with the second flag false the address is opened as it
// is. On the newer path a web address goes to IExplore.EXE as one quoted parameter. An embedded
// quote becomes %22, so it cannot end that parameter, and a trailing backslash is doubled, so it
// cannot escape the closing quote. Without a scheme the text is still opened as a file.
TEST(AddressOpening, ChoosesTheBrowserOnlyForWebAddressesOnNewerWindows) {
  EXPECT_EQ(ChooseAddressOpening(L"   ", true).File, L"");
  const auto old = ChooseAddressOpening(L"http://forum.example/x", false);
  EXPECT_EQ(old.File, L"http://forum.example/x");
  EXPECT_EQ(old.Parameters, L"");
  const auto web = ChooseAddressOpening(L"HTTPS://forum.example/a b\" -x", true);
  EXPECT_EQ(web.File, L"IExplore.EXE");
  EXPECT_EQ(web.Parameters, L"\"HTTPS://forum.example/a b%22 -x\"");
  const auto trailing = ChooseAddressOpening(L"http://h/a\\", true);
  EXPECT_EQ(trailing.Parameters, L"\"http://h/a\\\\\"");
  const auto noScheme = ChooseAddressOpening(L"www.example/PCE/Help/", true);
  EXPECT_EQ(noScheme.File, L"www.example/PCE/Help/");
}

// Leading blanks and an upper-case scheme are accepted. A scheme with nothing after it, other
// schemes, plain paths, and a scheme that is not at the start are all refused.
TEST(IsWebAddress, AcceptsOnlyHttpAndHttps) {
  EXPECT_TRUE(IsWebAddress(L"http://a.example/"));
  EXPECT_TRUE(IsWebAddress(L" HTTPS://a.example"));
  for (const wchar_t* bad : {L"", L"http://", L"file:///C:/Windows/notepad.exe", L"C:\\Windows\\notepad.exe",
                             L"javascript:alert(1)", L"ftp://a.example", L"xhttp://a", L"calc.exe http://x"})
    EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

TEST(IncludeBackslash, AppendsOnlyWhereMissing) {
  // An empty path stays empty rather than becoming a lone backslash.
  EXPECT_EQ(IncludeBackslash(L""), L"");
  EXPECT_EQ(IncludeBackslash(L"C:\\a"), L"C:\\a\\");
  EXPECT_EQ(IncludeBackslash(L"C:\\a\\"), L"C:\\a\\");
}

}  // namespace
}  // namespace omk
