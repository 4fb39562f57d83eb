/*
 * Checks IniText, which reads INI-style text held in memory, and ParseWholeNumber. kSample mixes
 * CR LF, LF and lone CR line ends, a key before any section, comments, a line without =, a
 * repeated key and a section opened twice in different case. The tests show that section and key
 * names compare without case and are trimmed, as are values. The first of two equal keys wins, and
 * a reopened section adds its keys to the first one.
 */
#include "platform/IniText.h"

#include <gtest/gtest.h>

#include "platform/WholeNumber.h"

namespace omk {

const wchar_t kSample[] =
    L"orphan=before any section\r\n"
    L"; comment=ignored\n"
    L"[ x ]\n"
    L"  Link = http://host/a?b=c&d=e  \n"
    L"Empty=\n"
    L"no equals sign here\n"
    L"Twice=first\n"
    L"twice=second\n"
    L"\t;indented comment\n"
    L"[Numbers]\r"
    L"Hex=0x1F\n"
    L"Neg=-12\n"
    L"Word=abc\n"
    L"Yes=yes\n"
    L"Two=2\n"
    L"[X]\n"
    L"Later=from the second [x]\n";

TEST(IniText, LinesKeysAndValuesFollowTheRules) {
  IniText ini(kSample);
  EXPECT_EQ(ini.ReadString(L"x", L"link", L"d"), L"http://host/a?b=c&d=e");  // split at the first "="
  EXPECT_EQ(ini.ReadString(L"X", L"EMPTY", L"d"), L"");                    // present but empty
  EXPECT_EQ(ini.ReadString(L"x", L"missing", L"d"), L"d");
  EXPECT_EQ(ini.ReadString(L"nosuch", L"Link", L"d"), L"d");
  EXPECT_EQ(ini.ReadString(L"x", L"twice", L"d"), L"first");
  EXPECT_EQ(ini.ReadString(L"x", L"later", L"d"), L"from the second [x]");
  EXPECT_FALSE(ini.ValueExists(L"x", L"no equals sign here"));
  EXPECT_FALSE(ini.ValueExists(L"x", L"; comment"));
  EXPECT_FALSE(ini.ValueExists(L"", L"orphan"));
  EXPECT_TRUE(ini.ValueExists(L"x", L"empty"));
  EXPECT_TRUE(ini.SectionExists(L"numbers"));
  EXPECT_FALSE(ini.SectionExists(L" x "));
  // Each section is listed once, in order of first appearance and as first spelled, so the later
  // [X] adds no entry.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::wstring>{L"x", L"Numbers"}));
  // Keys of both blocks of x are listed, and Twice only once, as first spelled.
  EXPECT_EQ(ini.ReadSection(L"X"), (std::vector<std::wstring>{L"Link", L"Empty", L"Twice", L"Later"}));
  EXPECT_TRUE(ini.ReadSection(L"none").empty());
}

TEST(IniText, NumbersAndTruthValues) {
  IniText ini(kSample);
  // 0x1F reads as 31, and a value that is not a number returns the default, as Word does.
  EXPECT_EQ(ini.ReadInteger(L"Numbers", L"Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger(L"Numbers", L"Neg", 0), -12);
  EXPECT_EQ(ini.ReadInteger(L"Numbers", L"Word", 7), 7);
  EXPECT_EQ(ini.ReadInteger(L"Numbers", L"Missing", 7), 7);
  // ReadBool takes the value as a number, nonzero meaning true. "yes" is no number, so the default
  // comes back, as it does for Word.
  EXPECT_FALSE(ini.ReadBool(L"Numbers", L"Yes", false));
  EXPECT_TRUE(ini.ReadBool(L"Numbers", L"Two", false));
  EXPECT_TRUE(ini.ReadBool(L"Numbers", L"Word", true));
}

TEST(IniText, NonAsciiNamesCompareWithoutCase) {
  // Case folding reaches beyond ASCII: the upper-case letters in the text match lower-case
  // spellings in the lookup.
  IniText ini(L"[\u00c9t\u00c9]\n\u0414\u0430=\u4e2d\u6587\n");
  EXPECT_EQ(ini.ReadString(L"\u00e9t\u00e9", L"\u0434\u0410", L""), L"\u4e2d\u6587");
}

TEST(IniText, SetTextReplacesContent) {
  IniText ini(L"[a]\nk=1\n");
  // SetText discards the old content entirely, so section a is gone.
  ini.SetText(L"[b]\nk=2");
  EXPECT_FALSE(ini.SectionExists(L"a"));
  EXPECT_EQ(ini.ReadInteger(L"b", L"k", 0), 2);
}

TEST(WholeNumber, AcceptsDecimalAndHexOnly) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  } cases[] = {
      {L"0", true, 0},           {L" 42 ", true, 42},          {L"+5", true, 5},
      {L"-2147483648", true, INT32_MIN}, {L"2147483647", true, INT32_MAX},
      {L"0x1F", true, 31},       {L"0X1f", true, 31},          {L"0xFFFFFFFF", true, -1},
      {L"2147483648", false, 0}, {L"0x100000000", false, 0},   {L"0x", false, 0},
      {L"abc", false, 0},        {L"", false, 0},              {L"12a", false, 0},
      {L"1 2", false, 0},        {L"-", false, 0},             {L"$1F", false, 0},
  };
  for (const auto& c : cases) {
    // value starts at 99, so a failed parse can be seen to leave it untouched.
    int value = 99;
    EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
    // 0xFFFFFFFF gives -1 because hex takes the 32-bit pattern, while decimal 2147483648 is out of
    // range and refused.
    EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
  }
  int64_t big = 7;
  EXPECT_TRUE(ParseWholeNumber64(L"-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
  EXPECT_TRUE(ParseWholeNumber64(L"0xFFFFFFFF", big));
  EXPECT_EQ(big, 0xFFFFFFFFLL);
  // A value out of range for 64 bits fails and leaves big at its previous 0xFFFFFFFF.
  EXPECT_FALSE(ParseWholeNumber64(L"9223372036854775808", big));
  EXPECT_EQ(big, 0xFFFFFFFFLL);
}

}  // namespace omk
