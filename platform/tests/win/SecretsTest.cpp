/*
 * Checks the secret helpers and a file digest. ProtectSecret turns text into a marked string of
 * printable ASCII that no longer contains the original, and UnprotectSecret restores it. Unmarked
 * values pass through unchanged, and empty text stays empty. Any damaged marked value reads as
 * empty. A last test checks Md5FileHex on known bytes, on an empty file and on a missing file.
 */
#include "platform/win/Secrets.h"

#include <gtest/gtest.h>

#include "platform/win/FileMd5.h"
#include "platform/tests/win/TempFolder.h"

namespace omk {

TEST(Secrets, ProtectedValueIsMarkedTextSafeAndReadsBack) {
  const std::wstring secret = L"Tnpw 508&\u00e9\u4e2d";
  std::wstring stored;
  ASSERT_TRUE(ProtectSecret(secret, stored));
  EXPECT_TRUE(IsProtectedSecret(stored));
  EXPECT_EQ(stored.find(L"Tnpw"), std::wstring::npos);
  for (wchar_t c : stored) EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);  // safe in any INI file
  EXPECT_EQ(UnprotectSecret(stored), secret);
}

TEST(Secrets, PlainOldValuesAndEmptyText) {
  EXPECT_EQ(UnprotectSecret(L"plain-token-123"), L"plain-token-123");
  EXPECT_EQ(UnprotectSecret(L""), L"");
  std::wstring stored = L"x";
  ASSERT_TRUE(ProtectSecret(L"", stored));
  EXPECT_EQ(stored, L"");
}

TEST(Secrets, DamagedProtectedValueReadsAsEmpty) {
  std::wstring stored;
  ASSERT_TRUE(ProtectSecret(L"secret", stored));
  std::wstring flipped = stored;
  // Changes one character past the middle, well away from the marker at the front. An A becomes B
  // and anything else becomes A.
  wchar_t& c = flipped[flipped.size() / 2 + 4];
  c = c == L'A' ? L'B' : L'A';
  const std::wstring damaged[] = {
      kProtectedSecretMarker,                           // nothing after the marker
      std::wstring(kProtectedSecretMarker) + L"@@@@",   // not Base64
      std::wstring(kProtectedSecretMarker) + L"AAAA",   // not a protected blob
      stored.substr(0, stored.size() - 8),              // cut short
      flipped,                                          // altered
  };
  for (const auto& value : damaged) EXPECT_EQ(UnprotectSecret(value), L"") << value;
}

TEST(FileMd5, DigestOfFileBytes) {
  TempFolder folder;
  ASSERT_TRUE(WriteBytes(folder.File(L"shot.png"), "message digest"));
  EXPECT_EQ(Md5FileHex(folder.File(L"shot.png")), "f96b697d7cb7938d525a2f31aaf161d0");
  ASSERT_TRUE(WriteBytes(folder.File(L"empty.png"), ""));
  // The digest of no bytes; a missing file gives an empty string instead of a digest.
  EXPECT_EQ(Md5FileHex(folder.File(L"empty.png")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5FileHex(folder.File(L"missing.png")), "");
}

}  // namespace omk
