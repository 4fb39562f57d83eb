#pragma once
// An INI file read and written through the Windows profile functions
// (GetPrivateProfileStringW and friends), one value per key:
// - a value is read with at most 2047 characters;
// - whole numbers are decimal, or hexadecimal after "0x"; truth values are
//   whole numbers, non-zero meaning true, written as "1" or "0"; a missing
//   value, or one that is not a whole number, gives the default.
// The profile functions keep any text only in files that begin with a UTF-16
// LE byte-order mark; files they create themselves are ANSI. EnsureUnicodeFile()
// prepares a file that holds text the user typed.
#include <string>
#include <string_view>
#include <vector>

namespace omk {

class ProfileIni {
 public:
  explicit ProfileIni(std::wstring path) : path_(std::move(path)) {}
  const std::wstring& Path() const { return path_; }

  // The value, or default when the key (or the file) is missing. A key present
  // with an empty value gives empty text.
  std::wstring ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue) const;
  int ReadInteger(std::wstring_view section, std::wstring_view key, int defaultValue) const;
  bool ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) const;
  bool ValueExists(std::wstring_view section, std::wstring_view key) const;
  bool SectionExists(std::wstring_view section) const;
  // Keys of a section, in file order; empty when the section or file is missing.
  std::vector<std::wstring> ReadSection(std::wstring_view section) const;
  // Section names, in file order.
  std::vector<std::wstring> ReadSections() const;

  // Writes return false when the file could not be written. Line breaks in a
  // value would start new lines in the file (and could forge other keys), so
  // they are written as blanks.
  bool WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  bool WriteInteger(std::wstring_view section, std::wstring_view key, int value);
  bool WriteBool(std::wstring_view section, std::wstring_view key, bool value);
  bool DeleteKey(std::wstring_view section, std::wstring_view key);
  bool EraseSection(std::wstring_view section);

  // Makes the file one that keeps any text: creates it holding only a UTF-16
  // LE byte-order mark when it is missing, and rewrites a file in another
  // encoding (ANSI, UTF-8, UTF-16 BE) as UTF-16 LE with the same text. Returns
  // false when the file could not be created or converted.
  bool EnsureUnicodeFile();

 private:
  std::wstring path_;
};

}  // namespace omk
