/*
 * Builds quoted full-path command lines for Windows tools. NativeSystemFolder prefers the
 * Sysnative alias on 64-bit Windows and otherwise uses SystemFolder. Command joins folder, program
 * and arguments, and BatchFileCommand adds the command-processor switches on top of
 * NativeToolCommand.
 */
#include "platform/win/NativeSystemFolder.h"

#include <windows.h>

#include "platform/win/FileSystem.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // Zero means the call failed, and MAX_PATH or more means the path did not fit; either case falls
  // back to the Windows folder plus System32.
  return length > 0 && length < MAX_PATH ? std::wstring(folder) : WindowsFolder() + L"\\System32";
}

std::wstring Command(const std::wstring& folder, const std::wstring& program, const std::wstring& arguments) {
  std::wstring line = L"\"" + folder + L"\\" + program + L"\"";
  if (!arguments.empty()) line += L" " + arguments;
  return line;
}

}  // namespace

std::wstring NativeSystemFolder() {
  if (IsWin64()) {
    // The alias exists from Windows Vista on (and on older 64-bit Windows
    // with an update); it is visible only to 32-bit processes.
    const std::wstring alias = WindowsFolder() + L"\\Sysnative";
    if (GetFileAttributesW(alias.c_str()) != INVALID_FILE_ATTRIBUTES) return alias;
  }
  return SystemFolder();
}

std::wstring NativeToolCommand(const std::wstring& program, const std::wstring& arguments) {
  return Command(NativeSystemFolder(), program, arguments);
}

std::wstring OwnKindToolCommand(const std::wstring& program, const std::wstring& arguments) {
  return Command(SystemFolder(), program, arguments);
}

std::wstring BatchFileCommand(const std::wstring& batchPath) {
  // For C:\T\a b.bat the arguments become /d /s /c ""C:\T\a b.bat"", and /s strips only the outer
  // pair, so the quoted path survives.
  return NativeToolCommand(L"cmd.exe", L"/d /s /c \"\"" + batchPath + L"\"\"");
}

}  // namespace omk
