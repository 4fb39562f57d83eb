// The command line is split exactly as the shell's own function splits it.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLineWords.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

// Splits a line with the system's CommandLineToArgvW. UniqueLocalMemory holds the array the call
// allocates, and the words are copied out before it is freed. If the call fails, the list is null
// and the result is empty.
std::vector<std::wstring> ShellSplit(const std::wstring& line) {
  int count = 0;
  UniqueLocalMemory argv(CommandLineToArgvW(line.c_str(), &count));
  std::vector<std::wstring> words;
  auto** list = static_cast<LPWSTR*>(argv.Get());
  for (int i = 0; list && i < count; ++i) words.emplace_back(list[i]);
  return words;
}

TEST(CommandLineWords, SplitAsTheShellDoes) {
  // The lines cover a trailing blank, tabs, a quoted program path with and without a blank after
  // it, unclosed quotes, runs of backslashes before a quote, doubled quotes, runs of blanks, and
  // non-ASCII words. These are the cases where quoting rules are easy to get wrong.
  const wchar_t* lines[] = {
      L"prog",
      L"prog ",
      L"prog a b\tc",
      L"\"C:\\Program Files\\Orvel\\prog.exe\" /install /silent",
      L"\"C:\\Program Files\\Orvel\\prog.exe\"/install",
      L"\"C:\\unclosed folder\\prog.exe /install",
      L"C:\\a\\b\\prog.exe \"with blank\" -questions",
      L"prog \"a\\\"b\" c\\\\\"d e\" f\\\\\\\"g h\\i",
      L"prog a\\\\b \\\\\\\\\"quoted\"",
      L"prog \"a\"\"b\" \"\"\"\" \"\" x",
      L"prog \"a\"\"b c\" d",
      L"prog \"unclosed to the end",
      L"prog   lots   of    blanks  ",
      L"prog /interval=300 -\xC4" L"nderung \x65E5\x672C",
      L"prog a\"b c\"d",
  };
  for (const wchar_t* line : lines) EXPECT_EQ(SplitCommandLine(line), ShellSplit(line)) << line;
}

}  // namespace
}  // namespace omk
