// Windows' own tools started as the native ones, with real processes under
// Wine's 64-bit prefix.
#include <gtest/gtest.h>

#include "platform/win/ConsoleTool.h"
#include "platform/win/NativeSystemFolder.h"
#include "platform/win/WindowsFacts.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

std::string ReadAll(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "(none)";
  char buffer[256];
  DWORD read = 0;
  ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr);
  std::string text(buffer, read);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// A batch file in a folder whose name holds blanks runs, and it runs in the
// native command processor: the 64-bit one on 64-bit Windows.
TEST(BatchFileCommand, RunsABatchFileFromAFolderWithBlanksInTheNativeCommandProcessor) {
  test::TempFolder folder(L"omk native tools");
  const std::wstring batch = folder / L"report kind.bat";
  ASSERT_TRUE(test::WriteTextFile(batch, "@echo off\r\necho %PROCESSOR_ARCHITECTURE%> \"%~dp0kind.txt\"\r\n"));
  const std::wstring line = BatchFileCommand(batch);
  const ConsoleToolRun run = RunConsoleTool(line, 60000);
  ASSERT_TRUE(run.Finished()) << line;
  EXPECT_EQ(ReadAll(folder / L"kind.txt"), IsWin64() ? "AMD64" : "x86") << line;
  ASSERT_TRUE(IsWin64()) << "the test prefix is meant to be 64-bit";
  EXPECT_EQ(NativeToolCommand(L"cmd.exe", L""), L"\"" + NativeSystemFolder() + L"\\cmd.exe\"");
  EXPECT_NE(NativeSystemFolder().find(L"\\Sysnative"), std::wstring::npos);
  // The program's own kind: the 32-bit command processor.
  ASSERT_TRUE(
      RunConsoleTool(OwnKindToolCommand(L"cmd.exe", L"/d /c echo %PROCESSOR_ARCHITECTURE%> \"" + (folder / L"own.txt") + L"\""),
                     60000)
          .Finished());
  EXPECT_EQ(ReadAll(folder / L"own.txt"), "x86");
}

}  // namespace
}  // namespace omk
