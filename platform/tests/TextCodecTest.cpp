#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace omk {

// U+00E9, U+4E2D, U+1F600 (outside the BMP: a surrogate pair in UTF-16).
const std::wstring kMixed = L"a\u00e9\u4e2d\U0001F600z";
const std::string kMixedUtf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";

TEST(TextCodec, Utf8RoundTripIncludingAstralCharacters) {
  EXPECT_EQ(WideToUtf8(kMixed), kMixedUtf8);
  EXPECT_EQ(Utf8ToWide(kMixedUtf8), kMixed);
  EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(TextCodec, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"a\x80z", L"a\uFFFDz"},                // stray continuation byte
      {"a\xC3", L"a\uFFFD"},                  // truncated at the end
      {"\xC0\xAF", L"\uFFFD\uFFFD"},          // overlong "/"
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE4\xB8z", L"\uFFFDz"},              // broken in the middle; z survives
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.bytes), c.text) << c.bytes.size();
}

TEST(TextCodec, Utf16BytesBothOrdersAndDamage) {
  std::string le = WideToUtf16LeBytes(kMixed);
  EXPECT_EQ(le.size(), 12u);  // 6 code units: the emoji takes two
  EXPECT_EQ(Utf16BytesToWide(le, false), kMixed);
  std::string be;
  for (size_t i = 0; i < le.size(); i += 2) be += {le[i + 1], le[i]};
  EXPECT_EQ(Utf16BytesToWide(be, true), kMixed);
  // A lone high surrogate and an odd trailing byte.
  EXPECT_EQ(Utf16BytesToWide(std::string("\x3D\xD8" "a\x00" "b", 5), false), L"\uFFFDa\uFFFD");
}

TEST(TextCodec, DecodesByByteOrderMark) {
  std::wstring text = L"unchanged";
  EXPECT_FALSE(DecodeBomText("plain", text));
  EXPECT_EQ(text, L"unchanged");

  EXPECT_TRUE(DecodeBomText("\xEF\xBB\xBF" + kMixedUtf8, text));
  EXPECT_EQ(text, kMixed);
  EXPECT_TRUE(DecodeBomText("\xFF\xFE" + WideToUtf16LeBytes(L"[x]"), text));
  EXPECT_EQ(text, L"[x]");
  EXPECT_TRUE(DecodeBomText(std::string("\xFE\xFF\x00[\x00x\x00]", 8), text));
  EXPECT_EQ(text, L"[x]");
  EXPECT_TRUE(DecodeBomText("\xFF\xFE", text));
  EXPECT_EQ(text, L"");

  size_t length = 9;
  EXPECT_EQ(DetectBom("\xEF\xBB", &length), TextBom::None);
  EXPECT_EQ(length, 0u);
}

}  // namespace omk
