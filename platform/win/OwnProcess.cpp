/*
 * Reports the running executable's path, its folder and its arguments.
 */
#include "platform/win/OwnProcess.h"

#include <windows.h>

#include "platform/CommandLineWords.h"

namespace omk {

std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    // A result equal to the buffer size means the path was cut off, so the buffer doubles and the
    // call repeats: 260, then 520, then 1040 characters.
    path.resize(path.size() * 2);
  }
}

std::wstring ExecutableFolder() {
  std::wstring path = ExecutablePath();
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::vector<std::wstring> CommandLineArguments() {
  std::vector<std::wstring> words = SplitCommandLine(GetCommandLineW());
  words.erase(words.begin());
  return words;
}

}  // namespace omk
