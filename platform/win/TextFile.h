#pragma once
// Text files as the language files and other INI texts are read: a leading
// byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes
// are in the system's ANSI code page.
#include <string>
#include <string_view>

namespace omk {

class IniText;

// Text of bytes with the rules above.
std::wstring DecodeTextBytes(std::string_view bytes);
// Text in the ANSI code page (CP_ACP).
std::wstring AnsiToWide(std::string_view bytes);

// Reads the whole file. Returns false, leaving the output unchanged, when the
// file cannot be opened or read.
bool LoadFileBytes(const std::wstring& path, std::string& bytes);
bool LoadTextFile(const std::wstring& path, std::wstring& text);
// Replaces the file's content with bytes as a whole: written to a temporary
// file beside it, then moved over it, so that a failure never leaves a
// half-written file. Whatever lies at the temporary file's name (a file left
// by a crash, or a link someone put there) is removed first and the file is
// created new, so the bytes never go through a link to another file. Returns
// false when it could not be written.
bool SaveFileBytes(const std::wstring& path, std::string_view bytes);

// Fills ini from the file's text. Returns false, leaving ini unchanged, when
// the file cannot be read.
bool LoadIniTextFile(const std::wstring& path, IniText& ini);

}  // namespace omk
