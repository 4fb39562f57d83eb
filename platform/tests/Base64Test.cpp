/*
 * Checks Base64Encode and Base64Decode against the standard test vectors and a round trip of all
 * 256 byte values. It also checks that damaged text is refused without touching the output string.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

namespace omk {

TEST(Base64, Rfc4648VectorsRoundTrip) {
  const char* pairs[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                            {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& p : pairs) {
    EXPECT_EQ(Base64Encode(p[0]), p[1]);
    // back starts non-empty, so a decode that appended instead of replacing would fail, even for
    // the empty vector.
    std::string back = "x";
    ASSERT_TRUE(Base64Decode(p[1], back)) << p[1];
    EXPECT_EQ(back, p[0]);
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string back;
  ASSERT_TRUE(Base64Decode(Base64Encode(all), back));
  EXPECT_EQ(back, all);
}

TEST(Base64, RejectsDamagedText) {
  for (const char* text : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "====", "Zm 9"}) {
    std::string bytes = "unchanged";
    EXPECT_FALSE(Base64Decode(text, bytes)) << text;
    EXPECT_EQ(bytes, "unchanged");
  }
}

}  // namespace omk
