// A helper the tests start with a chosen Windows version (Wine's per-program
// version) or to watch a path that ends the process: its exit code answers.
#include <windows.h>

#include <cwchar>

#include "platform/win/Handles.h"
#include "shell/win/AskTask.h"
#include "shell/win/Language.h"
#include "shell/win/Startup.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return -1;
  if (std::wcscmp(argv[1], L"major") == 0) return static_cast<int>(omk::WindowsMajorVersion());
  if (std::wcscmp(argv[1], L"win10") == 0) return omk::IsWindows10OrLater() ? 1 : 0;
  if (std::wcscmp(argv[1], L"createask") == 0) {
    omk::ComInit com;
    return omk::CreateAskTask(argc > 2 ? argv[2] : L"", L"-ask") ? 1 : 0;
  }
  if (std::wcscmp(argv[1], L"removeask") == 0) {
    omk::ComInit com;
    omk::RemoveAskTask();
    return 0;
  }
  if (std::wcscmp(argv[1], L"loadlang") == 0 && argc == 4) {
    // The error box is replaced (nobody is there to close it); the end of the process is real.
    // It writes what it was asked to show into "shown.txt" of the folder.
    std::wstring name, file, folder = std::wstring(argv[2]) + L"\\";
    omk::LoadLanguage(folder, argv[3], &name, &file, [&](const std::wstring& text, const std::wstring& caption) {
      std::wstring shown = caption + L"|" + text;
      HANDLE h = CreateFileW((folder + L"shown.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(h, shown.data(), static_cast<DWORD>(shown.size() * sizeof(wchar_t)), &written, nullptr);
      CloseHandle(h);
    });
    return 0;  // reached only when a language was loaded
  }
  return -1;
}
