#include "forum/SubmitChecks.h"

#include <gtest/gtest.h>

#include <set>

namespace omk {
namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST(SubmitChecks, EachCheckInItsOrderWithItsMessage) {
  const TSubmitEntries good{L"  ann_b-1.x ", L" ann@example.org ", L" Sound is gone ", L"No sound."};
  struct Case {
    TSubmitEntries entries;
    TSubmitCheck check;
    const wchar_t* key;
    const wchar_t* english;
  } cases[] = {
      // Everything wrong at once: the user name is checked first.
      {{L" \t ", L"", L"", L""}, TSubmitCheck::EmptyName, L"EmptyName", L"Name Empty"},
      {{L"ann b", L"", L"", L""}, TSubmitCheck::WrongName, L"WrongName", L"Name Hava Wrong word"},
      {{L"ann@home", L"ann@example.org", L"T", L"D"}, TSubmitCheck::WrongName, L"WrongName", L"Name Hava Wrong word"},
      {{L"J\u00f6rg", L"ann@example.org", L"T", L"D"}, TSubmitCheck::WrongName, L"WrongName", L"Name Hava Wrong word"},
      {{good.user, L"  ", L"", L""}, TSubmitCheck::EmptyEmail, L"EmptyEmail", L"Email Empty"},
      {{good.user, L"ann.example.org", L"", L""}, TSubmitCheck::InvalidEmail, L"InvalidEmail", L"Invalid email address"},
      {{good.user, good.email, L" \r\n", L""}, TSubmitCheck::EmptyTitle, L"EmptyTitle", L"Title Empty"},
      {{good.user, good.email, good.title, L"\r\n\r\n  "}, TSubmitCheck::EmptyDesc, L"EmptyDesc", L"Desc Empty"},
      {good, TSubmitCheck::Ok, L"", L""},
  };
  for (const Case& c : cases) {
    TSubmitCheck got = CheckSubmitEntries(c.entries);
    EXPECT_EQ(got, c.check) << Narrow(c.entries.user) << " / " << Narrow(c.entries.email);
    EXPECT_STREQ(SubmitCheckMessage(got).key, c.key);
    EXPECT_STREQ(SubmitCheckMessage(got).english, c.english);
  }
}

TEST(SubmitChecks, EmailExpressionEdgeCases) {
  struct Case {
    const wchar_t* email;
    bool ok;
  } cases[] = {
      {L"ab@example.com", true},
      {L"John.Doe@Example.COM", true},   // letter case does not matter
      {L"a@example.com", false},         // two characters before "@" at least
      {L"ab@cd.com", true},
      {L"ab@c.com", false},              // two characters between "@" and the dots
      {L"ab@x.y.com", true},             // ... unless another dot comes before
      {L"ab@example..com", true},        // a run of dots
      {L"john smith@example.com", true}, // the search starts after the blank
      {L"john s@example.com", false},    // ... and then one character is too few
      {L"ab@@example.com", false},
      {L"ab@example", false},
      {L"x@y", false},
      {L"ab@example.com ", false},       // "$" is the end of the text (Submit trims first)
      {L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsForumEmail(c.email), c.ok) << Narrow(c.email);
}

TEST(SubmitChecks, MadeUpPasswordsAlternateLetterAndDigit) {
  std::set<std::wstring> seen;
  for (int i = 0; i < 200; ++i) {
    const std::wstring p = GeneratePassword();
    ASSERT_EQ(p.size(), 6u);
    for (size_t k = 0; k < 6; k += 2) {
      EXPECT_TRUE(p[k] >= L'A' && p[k] <= L'Z') << Narrow(p);
      EXPECT_TRUE(p[k + 1] >= L'0' && p[k + 1] <= L'9') << Narrow(p);
    }
    seen.insert(p);
  }
  // Made up in quick succession, they still differ.
  EXPECT_GT(seen.size(), 190u);
}

TEST(SubmitChecks, TextsAsPosted) {
  EXPECT_EQ(SystemReportText({L"Operating system:X", L"Memory:8192 MB"}, false), L"\r\n\r\n");
  EXPECT_EQ(SystemReportText({L"Operating system:X", L"Memory:8192 MB"}, true),
            L"\r\n\r\nOperating system:X\r\nMemory:8192 MB\r\n");
  // One typed line reaches the forum with three line breaks after it.
  EXPECT_EQ(DescriptionWithTwoEmptyLines(L"No sound."), L"No sound.\r\n\r\n");
  EXPECT_EQ(DescriptionToPost(DescriptionWithTwoEmptyLines(L"No sound.")), L"No sound.\r\n\r\n\r\n");
  // Each Submit that gets that far adds two more.
  EXPECT_EQ(DescriptionWithTwoEmptyLines(DescriptionWithTwoEmptyLines(L"x")), L"x\r\n\r\n\r\n\r\n");
  EXPECT_EQ(TrimEntry(L" \t a b \r\n"), L"a b");
}

}  // namespace
}  // namespace omk
