// A helper the tests start with a chosen Windows version (Wine's per-program
// version) or to watch a path that ends the process: its exit code answers.
// "savekill" saves the settings of the program's exit and is killed at a
// chosen step of the save.
#include <windows.h>

#include <cwchar>

#include "platform/win/Handles.h"
#include "shell/win/AskTask.h"
#include "shell/win/Language.h"
#include "shell/win/SettingsFiles.h"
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
  if (std::wcscmp(argv[1], L"savekill") == 0 && argc == 5) {
    // The settings a test expects back whole when the save got to its end.
    omk::Settings s;
    s.language_name = L"Deutsch";
    s.check_update = false;
    s.get_news = false;
    s.msg_id = 42;
    s.user_name = L"\u0418\u0432\u0430\u043d \u5f20\u4f1f";
    s.user_email = L"new@example.org";
    const long kill_at = std::wcstol(argv[4], nullptr, 10);
    long steps = 0;
    // The folders come without their last "\\", which would quote the quotation mark.
    const std::wstring data = std::wstring(argv[2]) + L"\\", program = std::wstring(argv[3]) + L"\\";
    omk::SaveSettings(s, data, program, omk::UserSecretCodec(), nullptr, [&] {
      if (++steps == kill_at) TerminateProcess(GetCurrentProcess(), 99);
    });
    return 0;
  }
  return -1;
}
