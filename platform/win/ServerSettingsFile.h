#pragma once
// Reads "Servers.ini" of a program folder through the Windows profile
// functions (ANSI or UTF-16 LE files).
#include <string>

#include "platform/ServerSettings.h"

namespace omk {

// The build's values with the overrides of program_folder + "Servers.ini";
// program_folder ends in a backslash. Without the file, the build's values.
ServerSettings LoadServerSettings(const std::wstring& program_folder);

// The same for the folder of the running executable, read once per process.
const ServerSettings& ProgramServerSettings();

}  // namespace omk
