#pragma once
// Case-insensitive comparison of names (INI sections and keys, language
// codes) that gives the same answer on Windows and Linux, whatever the locale.
#include <string>
#include <string_view>

namespace omk {

// Lower-case form for comparisons: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals are folded; other characters stay as they are.
wchar_t FoldChar(wchar_t c);
std::wstring FoldCase(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

// Removes characters up to and including the blank (U+0020) at both ends,
// as the INI readers do.
std::wstring_view TrimBlanks(std::wstring_view text);

}  // namespace omk
