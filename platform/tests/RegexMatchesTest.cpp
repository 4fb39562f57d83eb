/*
 * Tests RegexMatches. It takes a wide pattern and text and reports whether the pattern occurs
 * anywhere in the text, ignoring case. It gives false for patterns that do not compile and for
 * texts longer than kRegexMaxTextLength, and two threads may call it at the same time.
 */
#include "platform/RegexMatches.h"

#include <gtest/gtest.h>

#include <string>
#include <atomic>
#include <thread>
#include <vector>

namespace omk {

// The question form's e-mail check.
const wchar_t kEmail[] = L"([_a-z0-9-\\.]+[^@])@([^@]+[_a-z0-9-]+\\.+[_a-z0-9-\\.]+$)";

// Matching is unanchored ("explorer" inside a full path), but ^ and $ still anchor. Case is
// ignored beyond ASCII (été / ÉTÉ), so [A-Z] matches lower-case letters. An empty pattern matches
// any text.
TEST(RegexMatches, SearchesAnywhereIgnoringCase) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* text;
    bool matches;
  } cases[] = {
      {kEmail, L"John.Doe@Example.COM", true},
      {kEmail, L"me-1@mail.example.org", true},
      {kEmail, L"no at sign", false},
      {kEmail, L"x@y", false},
      {kEmail, L"a@@b.com", false},
      {L"explorer", L"C:\\Windows\\EXPLORER.EXE", true},
      {L"^abc$", L"xabc", false},
      {L"\u00e9t\u00e9", L"\u00c9T\u00c9", true},
      {L"", L"anything", true},
      {L"\\D+", L"ABC", true},
      {L"^\\D+$", L"a1", false},
      {L"[A-Z]+\\d", L"xy7", true},
  };
  for (const auto& c : cases) EXPECT_EQ(RegexMatches(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST(RegexMatches, InvalidPatternsAndOverlongTextsGiveFalse) {
  // An unclosed group, an unclosed class, a reversed repeat range, a leading quantifier and a lone
  // backslash must each give false.
  for (const wchar_t* pattern : {L"(", L"[a-", L"a{2,1}", L"*a", L"\\"}) {
    EXPECT_FALSE(RegexMatches(pattern, L"a")) << pattern;
  }
  // Long enough to overflow a thread's stack inside the standard matcher.
  std::wstring huge(200000, L'a');
  huge += L"@example.com";
  EXPECT_FALSE(RegexMatches(kEmail, huge));
  // "@example.com" is 12 characters, so this text is exactly kRegexMaxTextLength long and must
  // still match: the limit is inclusive.
  std::wstring limit(kRegexMaxTextLength - 12, L'a');
  EXPECT_TRUE(RegexMatches(kEmail, limit + L"@example.com"));
}

TEST(RegexMatches, TwoThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  // Each thread makes 200 calls. Offsetting by t makes the threads expect opposite results at
  // every step, and wrong counts the mismatches atomically.
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        bool expect = (i + t) % 2 == 0;
        if (RegexMatches(kEmail, expect ? L"user@host.example" : L"user at host") != expect) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace omk
