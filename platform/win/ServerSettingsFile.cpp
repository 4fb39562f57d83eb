/*
 * Builds the server settings from the build's values and lets Servers.ini in the program folder
 * override them through a lookup. The lookup reads one key per call with GetPrivateProfileStringW.
 * Without the file, a null lookup is passed, and the build's values apply unchanged.
 */
#include "platform/win/ServerSettingsFile.h"

#include <windows.h>

#include "platform/win/OwnProcess.h"
#include "platform/win/FileSystem.h"

namespace omk {

ServerSettings LoadServerSettings(const std::wstring& program_folder) {
  const std::wstring file = program_folder + L"Servers.ini";
  if (!IsRegularFile(file)) {
    return ApplyServerOverrides(BuildServerSettings(), nullptr);
  }
  IniLookup lookup = [&file](const wchar_t* section, const wchar_t* key) -> std::optional<std::wstring> {
    // A default no value can have tells a missing key from an empty one.
    static const wchar_t kMissing[] = L"\x01\x02missing";
    wchar_t buffer[2048];
    // A value longer than 2047 characters comes back cut short.
    GetPrivateProfileStringW(section, key, kMissing, buffer, 2048, file.c_str());
    if (wcscmp(buffer, kMissing) == 0) return std::nullopt;
    return std::wstring(buffer);
  };
  return ApplyServerOverrides(BuildServerSettings(), lookup);
}

const ServerSettings& ProgramServerSettings() {
  // Loaded on the first call only; later edits to the file are not seen by this process.
  static const ServerSettings settings = LoadServerSettings(ExecutableFolder());
  return settings;
}

}  // namespace omk
