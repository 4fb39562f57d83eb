#include "platform/win/OwnProcess.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win/Handles.h"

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
    path.resize(path.size() * 2);
  }
}

std::wstring ExecutableFolder() {
  std::wstring path = ExecutablePath();
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::vector<std::wstring> CommandLineArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  UniqueLocalMemory argv(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!argv) return arguments;
  auto** list = static_cast<LPWSTR*>(argv.Get());
  for (int i = 1; i < count; ++i) arguments.emplace_back(list[i]);
  return arguments;
}

}  // namespace omk
