// A helper program for the tests: it runs one helper under whatever Windows
// version Wine reports for it and answers through its exit code or a file.
//   facts                      exit code: bit 0 IsWin64, 1 IsWinNT, 2 IsVistaOrLater,
//                              3 IsWin8OrLater, 4 UsesWow32View
//   regwrite PATH NAME VALUE   RegWriteString under HKEY_LOCAL_MACHINE; 0 on success
//   open OUTFILE TEXT          OpenAddress with the shell replaced; writes "file|parameters"
//   spawn MS FLAGFILE          starts "sleep MS FLAGFILE" without waiting and exits
//   sleep MS FLAGFILE          sleeps, then creates FLAGFILE
//   waitfile PATH              waits up to 20 s for PATH to exist; 0 when it came
//   exit CODE                  exits with CODE
//   readinput                  reads its standard input to the end, exits with 5
//   askconsole [MS FLAGFILE]   (after starting "sleep MS FLAGFILE") asks its
//                              console for a line, as a tool's question does;
//                              exits with 0 once answered
//   -OneKeyClean, -BootStartup the cleaning product's stand-in: starts "sleep 300
//                              done-MODE.txt" (beside the program) and exits
//   (no arguments)             exits with 3
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/win/Handles.h"
#include "platform/win/OpenAddress.h"
#include "platform/win/Registry.h"
#include "platform/win/WindowsFacts.h"

namespace {

// Starts this program as "sleep MS FLAGFILE" without waiting for it.
bool StartSleeper(const wchar_t* ms, const wchar_t* flag) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = std::wstring(L"\"") + self + L"\" sleep " + ms + L" \"" + flag + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

void WriteFileText(const std::wstring& path, const std::wstring& text) {
  omk::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
}

int Run(int argc, wchar_t** argv) {
  if (argc < 2) return 3;
  const std::wstring command = argv[1];
  if (command == L"facts") {
    return (omk::IsWin64() ? 1 : 0) | (omk::IsWinNT() ? 2 : 0) | (omk::IsVistaOrLater() ? 4 : 0) |
           (omk::IsWin8OrLater() ? 8 : 0) | (omk::UsesWow32View() ? 16 : 0);
  }
  if (command == L"regwrite" && argc == 5) return omk::RegWriteString(HKEY_LOCAL_MACHINE, argv[2], argv[3], argv[4]) ? 0 : 1;
  if (command == L"open" && argc == 4) {
    std::wstring seen = L"(nothing)";
    omk::SetShellOpenCallForTest([&](HWND, const std::wstring& file, const std::wstring& parameters) {
      seen = file + L"|" + parameters;
      return true;
    });
    omk::OpenAddress(nullptr, argv[3]);
    WriteFileText(argv[2], seen);
    return 0;
  }
  if ((command == L"-OneKeyClean" || command == L"-BootStartup") && argc == 2) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring flag = self;
    flag = flag.substr(0, flag.find_last_of(L'\\') + 1) + L"done-" + command + L".txt";
    std::wstring line = std::wstring(L"\"") + self + L"\" sleep 300 \"" + flag + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return 1;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
  }
  if (command == L"spawn" && argc == 4) return StartSleeper(argv[2], argv[3]) ? 0 : 1;
  if (command == L"sleep" && argc == 4) {
    Sleep(static_cast<DWORD>(_wtoi(argv[2])));
    WriteFileText(argv[3], L"done");
    return 0;
  }
  if (command == L"waitfile" && argc == 3) {
    for (int i = 0; i < 400; ++i) {
      if (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES) return 0;
      Sleep(50);
    }
    return 1;
  }
  if (command == L"exit" && argc == 3) return _wtoi(argv[2]);
  if (command == L"readinput" && argc == 2) {
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    }
    return 5;
  }
  if (command == L"askconsole" && (argc == 2 || argc == 4)) {
    if (argc == 4 && !StartSleeper(argv[2], argv[3])) return 1;
    omk::UniqueHandle console(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    if (!console) return 1;
    wchar_t answer[64];
    DWORD read = 0;
    return ReadConsoleW(console.Get(), answer, 64, &read, nullptr) ? 0 : 1;
  }
  return 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int rc = argv ? Run(argc, argv) : 2;
  LocalFree(argv);
  return rc;
}
