/*
 * Checks that MaskSecrets replaces the values of secret-named fields with *** in query strings,
 * form bodies, JSON and "key: value" text. It also checks that LogDiagnostic and
 * LogCaughtException hand one masked line per entry to the sink set by SetDiagnosticSink, and
 * nothing once the sink is cleared.
 */
#include "platform/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace omk {
namespace {

TEST(MaskSecrets, HidesTheValuesOfSecretFieldsWhereverTheyStand) {
  const struct {
    const wchar_t* text;
    const wchar_t* masked;
  } cases[] = {
      {L"http://a.example/interface.php?to=message&token=tok-77", L"http://a.example/interface.php?to=message&token=***"},
      {L"http://a.example/x?token=abc&page=2", L"http://a.example/x?token=***&page=2"},
      {L"pass=Tnpw508&title=Hello", L"pass=***&title=Hello"},
      {L"{\"Password\": \"s3cret\", \"name\":\"x\"}", L"{\"Password\": \"***\", \"name\":\"x\"}"},
      {L"AccessKey=e7b3 and more", L"AccessKey=*** and more"},
      {L"key: value", L"key: ***"},
      // Words that only contain a secret name, and secret names without a value, stay.
      {L"HKEY_LOCAL_MACHINE\\Software passport=1 tokens=2", L"HKEY_LOCAL_MACHINE\\Software passport=1 tokens=2"},
      {L"token missing", L"token missing"},
      {L"token=", L"token="},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.text), c.masked) << c.text;
}

TEST(DiagnosticLog, SendsMaskedSingleLinesToTheSinkAndDropsThemWithoutOne) {
  std::vector<std::wstring> lines;
  // The lambda captures lines by reference, so the sink must be cleared, as below, before lines
  // goes out of scope.
  SetDiagnosticSink([&](const std::wstring& line) { lines.push_back(line); });
  LogDiagnostic(L"HTTP GET http://a.example/?token=t1", L"HTTP status 500\r\nsecond line");
  try {
    throw std::runtime_error("disk full");
  } catch (...) {
    LogCaughtException(L"worker thread");
  }
  try {
    throw 42;
  } catch (...) {
    LogCaughtException(L"timer");
  }
  SetDiagnosticSink(nullptr);
  LogDiagnostic(L"dropped", L"no sink");
  ASSERT_EQ(lines.size(), 3u);
  // Text and detail are joined by ": ", the token in the URL is masked, and the CR LF in the
  // detail becomes two blanks, keeping the entry on one line.
  EXPECT_EQ(lines[0], L"HTTP GET http://a.example/?token=***: HTTP status 500  second line");
  EXPECT_EQ(lines[1], L"worker thread: exception: disk full");
  // A thrown value that is not an exception carries no message, so only "unknown exception"
  // follows the label.
  EXPECT_EQ(lines[2], L"timer: unknown exception");
}

}  // namespace
}  // namespace omk
