#pragma once
// An INI text held in memory and read by name, with the rules of the catalogue
// and the language files:
// - every line is trimmed of blanks at both ends; empty lines and lines that
//   begin with ";" are ignored;
// - "[name]" opens a section named by the trimmed text between the brackets;
// - any other line inside a section holding "=" is an entry, split at the first
//   "=", with blanks around key and value removed; lines without "=" and text
//   before the first section are ignored;
// - section and key names compare without regard to case;
// - of duplicate keys in a section the first counts; a section that appears
//   twice is one section holding the entries of both.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omk {

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::wstring_view text) { SetText(text); }

  // Replaces the content with the entries of text.
  void SetText(std::wstring_view text);
  void Clear() { sections_.clear(); }

  // The value of key; default when the section or the key is missing. A key
  // present with an empty value gives empty text.
  std::wstring ReadString(std::wstring_view section, std::wstring_view key,
                          std::wstring_view defaultValue) const;
  // The value as a whole number (decimal or "0x" hexadecimal); default when
  // missing or not a whole number.
  int ReadInteger(std::wstring_view section, std::wstring_view key, int defaultValue) const;
  // A whole number, non-zero meaning true; default when missing or not a number.
  bool ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) const;

  bool SectionExists(std::wstring_view section) const;
  bool ValueExists(std::wstring_view section, std::wstring_view key) const;
  // Section names in file order, as first written.
  std::vector<std::wstring> ReadSections() const;
  // Keys of a section in file order (each once); empty when the section is missing.
  std::vector<std::wstring> ReadSection(std::wstring_view section) const;
  // Key and value pairs of a section in file order (first of duplicates only).
  std::vector<std::pair<std::wstring, std::wstring>> ReadSectionValues(std::wstring_view section) const;

 private:
  struct Entry {
    std::wstring key;
    std::wstring foldedKey;
    std::wstring value;
  };
  struct Section {
    std::wstring name;
    std::wstring foldedName;
    std::vector<Entry> entries;
  };
  const Section* FindSection(std::wstring_view section) const;
  const Entry* FindEntry(std::wstring_view section, std::wstring_view key) const;

  std::vector<Section> sections_;
};

}  // namespace omk
