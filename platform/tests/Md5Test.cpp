/*
 * Checks Md5Hex against the RFC 1321 test vectors. Also checks that the incremental Md5 object
 * gives the whole-text digest however the data is cut into Update calls, and that it starts afresh
 * after FinishHex.
 */
#include "platform/Md5.h"

#include <gtest/gtest.h>

namespace omk {

TEST(Md5, Rfc1321TestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
}

TEST(Md5, PiecesGiveTheSameDigestAsTheWhole) {
  std::string data;
  // Builds 1000 bytes from i*7, which wraps in char, so every byte value occurs, not only text.
  for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7);
  const std::string whole = Md5Hex(data);
  // 55 and 56 straddle the point where the padding and length no longer fit in the block. 63, 64
  // and 65 sit around a 64-byte block edge, 1 feeds byte by byte, and 999 leaves a one-byte tail.
  for (size_t piece : {1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
    Md5 md5;
    for (size_t at = 0; at < data.size(); at += piece) md5.Update(std::string_view(data).substr(at, piece));
    EXPECT_EQ(md5.FinishHex(), whole) << piece;
  }
  // After FinishHex the object is reset: the second "abc" gives the digest of "abc", not of
  // "abcabc".
  Md5 reused;
  reused.Update("abc");
  reused.FinishHex();
  reused.Update("abc");
  EXPECT_EQ(reused.FinishHex(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace omk
