/*
 * Checks how reply bytes become wide text. AnsiReplyText decodes through the ANSI code page up to
 * the first zero byte. Utf8ReplyText decodes UTF-8, drops a leading byte order mark and replaces
 * bad bytes. Utf8OrAnsiReplyText takes the ANSI path only when UTF-8 gives nothing.
 */
#include "platform/http/ReplyText.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace omk {

TEST(ReplyText, AnsiStopsAtTheFirstZeroByte) {
  EXPECT_EQ(AnsiReplyText(std::string("[VerInfo]\r\nBuild=66\0garbage", 27)), L"[VerInfo]\r\nBuild=66");
  EXPECT_EQ(AnsiReplyText(std::string("\0abc", 4)), L"");
  EXPECT_EQ(AnsiReplyText(""), L"");
  // The single-byte-to-character check holds only under code page 1252, so it is skipped
  // elsewhere.
  if (GetACP() == 1252) {
    EXPECT_EQ(AnsiReplyText("caf\xE9"), L"caf\u00e9");
  }
}

TEST(ReplyText, Utf8DecodesAndDropsAByteOrderMark) {
  EXPECT_EQ(Utf8ReplyText("{\"msg\":\"J\xC3\xBCrgen \xE4\xB8\xAD\"}"), L"{\"msg\":\"J\u00fcrgen \u4e2d\"}");
  EXPECT_EQ(Utf8ReplyText("\xEF\xBB\xBF{}"), L"{}");
  EXPECT_EQ(Utf8ReplyText("a\xFF" "b"), L"a\ufffdb");  // invalid byte: replaced, nothing else lost
  EXPECT_EQ(Utf8ReplyText(""), L"");
}

TEST(ReplyText, Utf8OrAnsiFallsBackOnlyWhenUtf8GivesNothing) {
  EXPECT_EQ(Utf8OrAnsiReplyText("{\"code\":\"\xC3\xBC\"}"), L"{\"code\":\"\u00fc\"}");
  EXPECT_EQ(Utf8OrAnsiReplyText(" \r\n\t"), L" \r\n\t");
  // Not UTF-8: read again from the ANSI code page, up to the first zero byte.
  const std::string ansi("{\"t\":\"caf\xE9\"}\0tail", 17);
  EXPECT_EQ(Utf8OrAnsiReplyText(ansi), AnsiReplyText(ansi));
  // 12 characters: of the 17 bytes, decoding stops at the zero byte after the closing brace, so
  // "tail" is dropped.
  EXPECT_EQ(AnsiReplyText(ansi).size(), 12u);
  if (GetACP() == 1252) {
    EXPECT_EQ(Utf8OrAnsiReplyText(ansi), L"{\"t\":\"caf\u00e9\"}");
  }
}

}  // namespace omk
