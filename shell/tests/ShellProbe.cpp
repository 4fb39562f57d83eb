// A helper the tests start with a chosen Windows version (Wine's per-program
// version): its exit code answers one question about the system it sees.
#include <windows.h>

#include <cwchar>

#include "shell/win/Startup.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return -1;
  if (std::wcscmp(argv[1], L"major") == 0) return static_cast<int>(omk::WindowsMajorVersion());
  if (std::wcscmp(argv[1], L"win10") == 0) return omk::IsWindows10OrLater() ? 1 : 0;
  return -1;
}
