#pragma once
// The program's table of named folders and environment values, and the two
// ways of expanding "%NAME%" in a path.
#include <string>

#include "platform/EnvironmentStrings.h"

namespace omk {

// Fills a table: the named shell folders 0 to 60 that have a path, then
// "LOCAL_APPDATA_LOW", then the common environment variables that are set.
void FillEnvironmentStrings(TEnvironmentStrings& table);
// The table of this run, filled on first use and unchanged afterwards.
const TEnvironmentStrings& EnvironmentStrings();

// Determines the facts of this run (64-bit Windows, Windows version, the
// application data folder, the table above) so that later calls only read
// them. Called once at start, before any window or worker exists.
void CaptureSystemFacts();

// The system's expansion of "%VAR%"; the input unchanged when the expansion
// fails or is longer than 259 characters.
std::wstring ExpandEnv(const std::wstring& text);
// Replaces "%NAME%" by the values of EnvironmentStrings(), letter case ignored.
std::wstring ExpandNamedFolders(const std::wstring& text);

}  // namespace omk
