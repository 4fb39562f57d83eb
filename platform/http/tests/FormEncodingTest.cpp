/*
 * Tests FormUrlEncode and EncodeFormBody against exact expected bytes and by a round trip through
 * the tests' strict parser. The parser is itself checked to refuse loose encodings.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

#include "platform/http/tests/RequestBodyParser.h"

namespace omk {

TEST(FormEncoding, EncodesEachCharacterClass) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"AZaz09*-._", "AZaz09*-._"},
      {"How to fix", "How+to+fix"},
      {"line one\r\nline two", "line+one%0D%0Aline+two"},
      {"caf\xC3\xA9", "caf%C3%A9"},                             // UTF-8 bytes, upper-case hex
      {"\xE4\xB8\xAD", "%E4%B8%AD"},                             // a CJK letter
      {"a b&c", "a+b%26c"},                                      // password with blank and ampersand
      {"12,345", "12%2C345"},                                    // topic id list
      {"=+%~!'()/?#", "%3D%2B%25%7E%21%27%28%29%2F%3F%23"},
  };
  // Letters, digits and "*-._" stay as they are, a blank becomes '+', and every other byte becomes
  // %XX in upper-case hex, '~' included.
  for (const auto& c : cases) EXPECT_EQ(FormUrlEncode(c.in), c.out) << c.in;
  // The string is built with an explicit length of 3, so the zero byte is part of the input rather
  // than its end.
  EXPECT_EQ(FormUrlEncode(std::string("\0\x7F\xFF", 3)), "%00%7F%FF");
}

TEST(FormEncoding, BodyKeepsFieldOrderAndEmptyValues) {
  const std::vector<FormField> fields = {
      {"key", "e7b3"}, {"owner_id", "1004"}, {"username", "J\xC3\xBCrgen M"}, {"email", ""},
      {"topic_title", "Desktop icons vanish"}, {"post_content", "First line\r\nSecond line"}};
  const std::string body = EncodeFormBody(fields);
  EXPECT_EQ(body,
            "key=e7b3&owner_id=1004&username=J%C3%BCrgen+M&email=&topic_title=Desktop+icons+vanish"
            "&post_content=First+line%0D%0ASecond+line");
  const auto parsed = test::ParseFormBody(body);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ((*parsed)[i].first, fields[i].name);
    EXPECT_EQ((*parsed)[i].second, fields[i].value);
  }
  // No fields give an empty body, without a stray '&'.
  EXPECT_EQ(EncodeFormBody({}), "");
}

TEST(FormEncoding, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // All 256 byte values, as both name and value, including the '=', '&', '+' and '%' that the
  // parser splits or decodes on.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const auto parsed = test::ParseFormBody(EncodeFormBody({{all, all}}));
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_EQ((*parsed)[0].first, all);
  EXPECT_EQ((*parsed)[0].second, all);
}

// The bad bodies have lower-case hex, a raw blank, an escaped letter, a short escape, a field
// without '=', "%20" for a blank, and an unescaped '~'.
TEST(FormEncoding, TestParserRefusesLooseEncodings) {
  // The checks above are only as good as the parser: it must reject what a
  // sloppy encoder would produce.
  for (const char* bad : {"a=%c3%a9", "a=b c", "a=%41", "a=%2", "a=x&b", "a=%20", "a=~"})
    EXPECT_FALSE(test::ParseFormBody(bad)) << bad;
}

}  // namespace omk
