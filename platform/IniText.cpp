/*
 * Parses INI text into an ordered list of sections, each holding its entries in file order with a
 * case-folded copy of every name, and answers reads by linear search over those folded names.
 * SetText is the only writer and rebuilds everything; every reader goes through FindSection and
 * FindEntry, so the first entry of a duplicated key is the one found.
 */
#include "platform/IniText.h"

#include "platform/TextCase.h"
#include "platform/WholeNumber.h"

namespace omk {
namespace {

// Splits text into lines at CR LF, LF or CR.
template <typename F>
void ForEachLine(std::wstring_view text, F&& f) {
  size_t start = 0;
  // The condition uses <= so text ending in a line break still yields one final empty line, and
  // empty text yields one empty line.
  while (start <= text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, end - start));
    // CR followed by LF is one break and skips two characters; a lone CR or LF skips one, so
    // "a\r\nb" gives two lines, not three.
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
  }
}

}  // namespace

void IniText::SetText(std::wstring_view text) {
  sections_.clear();
  Section* current = nullptr;
  ForEachLine(text, [&](std::wstring_view raw) {
    std::wstring_view line = TrimBlanks(raw);
    if (line.empty() || line[0] == L';') return;
    // A line of just "[]" opens a section with an empty name.
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
      std::wstring name(TrimBlanks(line.substr(1, line.size() - 2)));
      std::wstring folded = FoldCase(name);
      // Reopening a known section name points back at the existing section, which is how a section
      // written twice merges.
      current = nullptr;
      for (auto& s : sections_) {
        if (s.foldedName == folded) current = &s;
      }
      if (!current) {
        sections_.push_back(Section{name, folded, {}});
        // current is taken only after push_back, because a growing vector may move the sections it
        // already holds.
        current = &sections_.back();
      }
      return;
    }
    // Entries before any section header are dropped.
    if (!current) return;
    size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) return;
    std::wstring key(TrimBlanks(line.substr(0, eq)));
    std::wstring value(TrimBlanks(line.substr(eq + 1)));
    std::wstring folded = FoldCase(key);
    // Duplicate keys are all stored; the first-wins rule is kept by the readers, not here.
    current->entries.push_back(Entry{std::move(key), std::move(folded), std::move(value)});
  });
}

const IniText::Section* IniText::FindSection(std::wstring_view section) const {
  std::wstring folded = FoldCase(section);
  for (const auto& s : sections_) {
    if (s.foldedName == folded) return &s;
  }
  return nullptr;
}

const IniText::Entry* IniText::FindEntry(std::wstring_view section, std::wstring_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  std::wstring folded = FoldCase(key);
  for (const auto& e : s->entries) {
    if (e.foldedKey == folded) return &e;
  }
  return nullptr;
}

std::wstring IniText::ReadString(std::wstring_view section, std::wstring_view key,
                                 std::wstring_view defaultValue) const {
  const Entry* e = FindEntry(section, key);
  return e ? e->value : std::wstring(defaultValue);
}

int IniText::ReadInteger(std::wstring_view section, std::wstring_view key, int defaultValue) const {
  const Entry* e = FindEntry(section, key);
  int value = defaultValue;
  if (e) ParseWholeNumber(e->value, value);
  return value;
}

bool IniText::ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) const {
  // The default is passed on as 1 or 0, so a missing key gives back defaultValue, and values such
  // as "2" or "-1" count as true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniText::SectionExists(std::wstring_view section) const { return FindSection(section) != nullptr; }

bool IniText::ValueExists(std::wstring_view section, std::wstring_view key) const {
  return FindEntry(section, key) != nullptr;
}

std::vector<std::wstring> IniText::ReadSections() const {
  std::vector<std::wstring> names;
  names.reserve(sections_.size());
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::pair<std::wstring, std::wstring>> IniText::ReadSectionValues(std::wstring_view section) const {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  const Section* s = FindSection(section);
  if (!s) return out;
  std::vector<const std::wstring*> seen;
  for (const auto& e : s->entries) {
    bool duplicate = false;
    // Each key is checked against all keys kept so far, so a section of n entries costs up to
    // about n*n/2 comparisons; seen holds pointers into the section, which stays alive for the
    // call.
    for (const auto* f : seen) duplicate = duplicate || *f == e.foldedKey;
    if (duplicate) continue;
    seen.push_back(&e.foldedKey);
    out.emplace_back(e.key, e.value);
  }
  return out;
}

std::vector<std::wstring> IniText::ReadSection(std::wstring_view section) const {
  std::vector<std::wstring> keys;
  // Built from ReadSectionValues so the key list follows the same first-of-duplicates rule.
  for (auto& kv : ReadSectionValues(section)) keys.push_back(std::move(kv.first));
  return keys;
}

}  // namespace omk
