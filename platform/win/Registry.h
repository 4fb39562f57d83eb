#pragma once
// Registry access that reaches the same keys from this 32-bit program on 32-
// and 64-bit Windows: every call follows the native view rule (RegistryView.h).
// Read rights are KEY_READ, write rights KEY_ALL_ACCESS.
//
// The two deleting calls are named RegDeleteValueIn and RegDeleteKeyTree: the
// plain names are Windows macros, and a call with a string literal would then
// quietly reach the Windows function instead of these.
#include <windows.h>

#include <string>
#include <vector>

namespace omk {

// The view flag the native view rule adds for path.
REGSAM RegistryViewFor(const std::wstring& path);

// True when the key opens for reading, or exists but may not be read.
bool RegKeyExists(HKEY root, const std::wstring& path);
// The number value, or def when the key, the value or its number type is missing.
int RegReadInteger(HKEY root, const std::wstring& path, const std::wstring& name, int def);
// The text of a string or expandable string value (not expanded); otherwise empty.
std::wstring RegReadString(HKEY root, const std::wstring& path, const std::wstring& name);
// Any value as text (see Registry.cpp for each type); returns whether the key
// opened. text is set to empty first.
bool RegReadText(HKEY root, const std::wstring& path, const std::wstring& name, std::wstring& text);
// Creates the key when missing and writes a string value.
bool RegWriteString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text);
// Creates the key when missing and writes a 32-bit number value (replacing a
// value of another type).
bool RegWriteInteger(HKEY root, const std::wstring& path, const std::wstring& name, DWORD number);
// Whether the key opens for reading and has a value of that name.
bool RegValueExists(HKEY root, const std::wstring& path, const std::wstring& name);
// True when the value is gone or was absent; false when the key does not open.
bool RegDeleteValueIn(HKEY root, const std::wstring& path, const std::wstring& name);
// Deletes the last key of path with all its subkeys; false for a blank path.
bool RegDeleteKeyTree(HKEY root, const std::wstring& path);
// The names of the key's subkeys or values; true when the key opened.
bool RegKeyNames(HKEY root, const std::wstring& path, bool readOnly, std::vector<std::wstring>& names);
bool RegValueNames(HKEY root, const std::wstring& path, bool readOnly, std::vector<std::wstring>& names);

}  // namespace omk
