/*
 * Tests the diagnostic log in two ways: through StartDiagnosticLog and LogDiagnostic, and through
 * DiagnosticLogFile directly. It covers line format and UTF-8 text, starting anew with one ".old"
 * file past a size limit, and refusing to write into a file that has a second name. Contents are
 * read only after Flush, with sharing that lets the log keep its file open.
 */
#include "platform/win/DiagnosticLogFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/DiagnosticLog.h"
#include "platform/tests/win/TempFolder.h"

namespace omk {
namespace {

std::string ReadAll(const std::wstring& path) {
  // Read and write sharing lets this read while the log still holds the file. A file that cannot
  // be opened gives an empty text.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD read = 0;
  ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(h);
  // Trims to the bytes actually read, in case the file changed since its size was taken.
  bytes.resize(read);
  return bytes;
}

// Each line is "context: message" ending in CRLF, non-ASCII is written as UTF-8, and a
// 23-character local time and a blank put the first '[' at offset 24.
TEST(DiagnosticLogFile, WritesEachLineWithTimeAndThreadAsUtf8) {
  TempFolder folder;
  const std::wstring path = folder.File(L"Diagnostics.log");
  {
    auto log = StartDiagnosticLog(path);
    LogDiagnostic(L"repair itDNSError, step ResetDns", L"the step failed");
    LogDiagnostic(L"HTTP GET http://f.example/\u00e9t\u00e9", L"no reply");
    log->Flush();
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("] repair itDNSError, step ResetDns: the step failed\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("http://f.example/\xC3\xA9t\xC3\xA9: no reply\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('['), 24u) << "a local time of 23 characters and a blank come first: " << text;
  }
  // After the file ends, lines go nowhere (and nothing crashes).
  LogDiagnostic(L"late", L"line");
  EXPECT_EQ(ReadAll(path).find("late"), std::string::npos);
}

TEST(DiagnosticLogFile, StartsAnewPastItsLimitAndKeepsOneOlderFile) {
  TempFolder folder;
  const std::wstring path = folder.File(L"Diagnostics.log");
  DiagnosticLogFile log(path, 300);
  for (int i = 0; i < 12; ++i) {
    log.Add(L"line " + std::to_wstring(i) + L" " + std::wstring(40, L'x'));
    log.Flush();
  }
  const std::string current = ReadAll(path), older = ReadAll(path + L".old");
  EXPECT_LE(current.size(), 300u);
  EXPECT_LE(older.size(), 300u);
  EXPECT_NE(current.find("line 11 "), std::string::npos);
  EXPECT_FALSE(older.empty());
  EXPECT_EQ(current.find("line 0 "), std::string::npos);
}

TEST(DiagnosticLogFile, NeverWritesThroughASecondNameOfAnotherFile) {
  TempFolder folder;
  const std::wstring target = folder.File(L"precious.txt");
  ASSERT_TRUE(WriteBytes(target, "keep me"));
  const std::wstring path = folder.File(L"Diagnostics.log");
  // Diagnostics.log is made a second name of precious.txt, so any write through the log's path
  // would change the target.
  ASSERT_TRUE(CreateHardLinkW(path.c_str(), target.c_str(), nullptr));
  DiagnosticLogFile log(path);
  log.Add(L"anything");
  log.Flush();
  EXPECT_EQ(ReadAll(target), "keep me");
}

}  // namespace
}  // namespace omk
