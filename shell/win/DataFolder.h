#pragma once
// The data folder of the main program: the program folder itself when
// "config.ini" lies there (portable mode), else "Orvel Mendkit" in the user's
// application data. Recorded in the registry at every start, where the
// reply-check service looks for it.
#include <string>

namespace omk {

extern const wchar_t kDataPathKey[];    // under HKEY_LOCAL_MACHINE
extern const wchar_t kDataPathValue[];  // "Data Path"

// program_folder and the result end in a backslash. app_data is the user's
// application data folder; empty means the system's.
std::wstring ResolveDataFolder(const std::wstring& program_folder, const std::wstring& app_data = L"");

// Writes "Data Path" in the registry view a 32-bit process gets by default
// (the 32-bit view on 64-bit Windows, where the service reads it). False when
// the key cannot be opened or written; nothing is reported to the user.
bool RecordDataFolder(const std::wstring& data_folder);

// The data folder recorded there, read from the same registry view, ending in
// a backslash; empty when there is no record (the notifier finds the files of
// the reply-check service through it, as the service does).
std::wstring RecordedDataFolder();

}  // namespace omk
