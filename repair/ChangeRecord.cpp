/*
 * Turns journal lines to and from text: each line is tab-separated fields, each escaped and
 * encoded as UTF-8, then a tab, eight lowercase hex digits of an FNV-1a checksum of everything
 * before that tab, and a line end. EncodeFields and DecodeFields carry this format; the
 * Encode*Line functions build run, entry, restored and undone lines, and ParseRun reads a whole
 * file, requiring the run line first and skipping lines that fail to decode. Registry data is
 * written as its type, a colon and lowercase hex. PlaceOf and PlacesOverlap map entries to a
 * domain and case-folded path and tell whether two changes touch the same or nested places.
 */
#include "repair/ChangeRecord.h"

#include <cstdio>

#include "platform/TextCase.h"
#include "platform/TextCodec.h"

namespace omk {
namespace {

// FNV-1a over the line's bytes before its checksum field.
uint32_t Checksum(std::string_view text) {
  // 32-bit FNV-1a offset basis and prime; a line torn by a crash almost surely fails this check.
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

std::string Hex8(uint32_t value) {
  char buffer[9];
  // Eight lowercase digits plus the terminator fill the nine chars.
  std::snprintf(buffer, sizeof(buffer), "%08x", value);
  return buffer;
}

// Only backslash, tab, CR and LF are escaped, so an escaped field never holds a tab or line end
// and the line splits safely on tabs. Example: "a<tab>b" becomes "a\\tb".
std::string Escape(const std::wstring& field) {
  std::wstring out;
  out.reserve(field.size());
  for (wchar_t c : field) {
    switch (c) {
      case L'\\': out += L"\\\\"; break;
      case L'\t': out += L"\\t"; break;
      case L'\r': out += L"\\r"; break;
      case L'\n': out += L"\\n"; break;
      default: out += c;
    }
  }
  return WideToUtf8(out);
}

// A lone trailing backslash or an unknown escape fails, which rejects the whole line.
bool Unescape(std::string_view field, std::wstring& out) {
  const std::wstring text = Utf8ToWide(field);
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case L'\\': out += L'\\'; break;
      case L't': out += L'\t'; break;
      case L'r': out += L'\r'; break;
      case L'n': out += L'\n'; break;
      default: return false;
    }
  }
  return true;
}

std::wstring Number(uint64_t value) { return std::to_wstring(value); }

bool ParseNumber(const std::wstring& text, uint64_t& value) {
  // At most 19 digits, so the result always fits in 64 bits; empty text and signs are rejected.
  if (text.empty() || text.size() > 19) return false;
  uint64_t result = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    result = result * 10 + static_cast<uint64_t>(c - L'0');
  }
  value = result;
  return true;
}

bool ParseInt(const std::wstring& text, int& value) {
  uint64_t number = 0;
  // Only 0 to 2147483647 fit an int here.
  if (!ParseNumber(text, number) || number > 0x7fffffff) return false;
  value = static_cast<int>(number);
  return true;
}

// The first field is the tag; the field counts (value 8, key 5, file 4, service 6, task 3, action
// 3) must match ParseEntry.
std::vector<std::wstring> EntryFields(const ChangeEntry& e) {
  switch (e.Kind) {
    case ChangeKind::Value:
      return {L"value", e.Root, e.View, e.Path, e.Name, e.CreatedKey, RegDataText(e.Before),
              RegDataText(e.After)};
    case ChangeKind::Key: return {L"key", e.Root, e.View, e.Path, e.Backup};
    case ChangeKind::File: return {L"file", e.Path, e.Backup, Number(e.Size)};
    case ChangeKind::Service:
      return {L"service", e.Path, Number(static_cast<uint64_t>(e.StartBefore)),
              Number(static_cast<uint64_t>(e.StateBefore)), Number(static_cast<uint64_t>(e.StartAfter)),
              Number(static_cast<uint64_t>(e.StateAfter))};
    case ChangeKind::Task: return {L"task", e.Path, e.Definition};
    case ChangeKind::Action: return {L"action", e.Name, e.Path};
  }
  return {};
}

// f must be non-empty; an unknown tag or a wrong field count answers false and ParseRun skips the
// line.
bool ParseEntry(const std::vector<std::wstring>& f, ChangeEntry& e) {
  const std::wstring& tag = f[0];
  if (tag == L"value" && f.size() == 8) {
    e.Kind = ChangeKind::Value;
    e.Root = f[1], e.View = f[2], e.Path = f[3], e.Name = f[4];
    e.CreatedKey = f[5];
    return ParseRegData(f[6], e.Before) && ParseRegData(f[7], e.After);
  }
  if (tag == L"key" && f.size() == 5) {
    e.Kind = ChangeKind::Key;
    e.Root = f[1], e.View = f[2], e.Path = f[3], e.Backup = f[4];
    return true;
  }
  if (tag == L"file" && f.size() == 4) {
    e.Kind = ChangeKind::File;
    e.Path = f[1], e.Backup = f[2];
    return ParseNumber(f[3], e.Size);
  }
  if (tag == L"service" && f.size() == 6) {
    e.Kind = ChangeKind::Service;
    e.Path = f[1];
    return ParseInt(f[2], e.StartBefore) && ParseInt(f[3], e.StateBefore) && ParseInt(f[4], e.StartAfter) &&
           ParseInt(f[5], e.StateAfter);
  }
  if (tag == L"task" && f.size() == 3) {
    e.Kind = ChangeKind::Task;
    e.Path = f[1], e.Definition = f[2];
    return true;
  }
  if (tag == L"action" && f.size() == 3) {
    e.Kind = ChangeKind::Action;
    e.Name = f[1], e.Path = f[2];
    return true;
  }
  return false;
}

}  // namespace

// A file removed without a kept copy cannot be undone, nor can any action.
bool IsReversible(const ChangeEntry& entry) {
  switch (entry.Kind) {
    case ChangeKind::Action: return false;
    case ChangeKind::File: return !entry.Backup.empty();
    default: return true;
  }
}

std::string EncodeFields(const std::vector<std::wstring>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += Escape(fields[i]);
  }
  // The checksum covers the escaped UTF-8 body only, not the tab before it.
  return line + '\t' + Hex8(Checksum(line)) + '\n';
}

std::vector<std::wstring> DecodeFields(std::string_view line) {
  // A CRLF line end is accepted as well.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t tab = line.rfind('\t');
  // The last tab must be followed by exactly eight characters.
  if (tab == std::string_view::npos || line.size() - tab != 9) return {};
  // Compared as text, so uppercase hex digits fail.
  if (Hex8(Checksum(line.substr(0, tab))) != line.substr(tab + 1)) return {};
  std::vector<std::wstring> fields;
  const std::string_view body = line.substr(0, tab);
  size_t start = 0;
  // An empty body gives one empty field, and two tabs in a row give an empty field between them.
  for (;;) {
    const size_t end = body.find('\t', start);
    std::wstring field;
    if (!Unescape(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), field))
      return {};
    fields.push_back(std::move(field));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string EncodeRunLine(const std::wstring& issue, const std::wstring& title, const std::wstring& started) {
  return EncodeFields({L"run", issue, title, started});
}

std::string EncodeEntryLine(const ChangeEntry& entry) { return EncodeFields(EntryFields(entry)); }

// entryNumber is the zero-based index in Entries that ParseRun matches against Restored.
std::string EncodeRestoredLine(size_t entryNumber) { return EncodeFields({L"restored", Number(entryNumber)}); }

std::string EncodeUndoneLine(const std::wstring& time) { return EncodeFields({L"undone", time}); }

bool ParseRun(std::string_view bytes, ChangeRun& run) {
  // Built aside so run stays unchanged when the file is rejected.
  ChangeRun result;
  bool haveRun = false;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find('\n', start);
    // Bytes after the last line end are ignored.
    if (end == std::string_view::npos) break;  // the last line was cut short
    const std::vector<std::wstring> f = DecodeFields(bytes.substr(start, end - start));
    start = end + 1;
    // Lines that fail their checksum or escapes are skipped, even before the run line.
    if (f.empty()) continue;
    if (!haveRun) {
      // The first line that decodes must be a four-field run line, or the whole file is rejected.
      if (f[0] != L"run" || f.size() != 4) return false;
      result.Issue = f[1], result.Title = f[2], result.Started = f[3];
      haveRun = true;
      continue;
    }
    if (f[0] == L"restored" && f.size() == 2) {
      uint64_t number = 0;
      // A mark for an entry number not yet read is ignored; Restored always has one flag per
      // entry.
      if (ParseNumber(f[1], number) && number < result.Restored.size()) result.Restored[number] = true;
      continue;
    }
    if (f[0] == L"undone" && f.size() == 2) {
      result.Undone = true;
      result.UndoneAt = f[1];
      continue;
    }
    ChangeEntry entry;
    // Malformed or unknown entries are skipped, so entry numbers count only parsed entries.
    if (!ParseEntry(f, entry)) continue;
    result.Entries.push_back(std::move(entry));
    result.Restored.push_back(false);
  }
  if (!haveRun) return false;
  run = std::move(result);
  return true;
}

std::wstring RegDataText(const RegData& data) {
  // "-" marks a missing value, apart from a present value with no bytes ("4:").
  if (!data.Present) return L"-";
  static const wchar_t kDigits[] = L"0123456789abcdef";
  // Example: type 4 with bytes 01 00 00 00 gives "4:01000000".
  std::wstring text = std::to_wstring(data.Type) + L":";
  for (uint8_t b : data.Bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

bool ParseRegData(const std::wstring& text, RegData& data) {
  if (text == L"-") {
    data = RegData{};
    return true;
  }
  const size_t colon = text.find(L':');
  uint64_t type = 0;
  // The type must fit in 32 bits.
  if (colon == std::wstring::npos || !ParseNumber(text.substr(0, colon), type) || type > 0xffffffffu) return false;
  const std::wstring hex = text.substr(colon + 1);
  if (hex.size() % 2) return false;
  // Only lowercase hex is read, as RegDataText writes it.
  auto nibble = [](wchar_t c) -> int {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
  };
  RegData result;
  result.Present = true;
  result.Type = static_cast<uint32_t>(type);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    result.Bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  data = std::move(result);
  return true;
}

// The registry domain includes root and view, so the same path under another view does not
// overlap; actions get an empty domain.
ChangePlace PlaceOf(const ChangeEntry& e) {
  switch (e.Kind) {
    case ChangeKind::Value: return {L"reg " + e.Root + L" " + e.View, FoldCase(e.Path + L"\\" + e.Name)};
    case ChangeKind::Key: return {L"reg " + e.Root + L" " + e.View, FoldCase(e.Path)};
    case ChangeKind::File: return {L"file", FoldCase(e.Path)};
    case ChangeKind::Service: return {L"service", FoldCase(e.Path)};
    case ChangeKind::Task: return {L"task", FoldCase(e.Path)};
    case ChangeKind::Action: return {};
  }
  return {};
}

bool PlacesOverlap(const ChangePlace& a, const ChangePlace& b) {
  // An empty domain never overlaps, so actions overlap nothing.
  if (a.Domain.empty() || a.Domain != b.Domain) return false;
  if (a.Path == b.Path) return true;
  // Only registry places nest; other paths must match exactly.
  if (a.Domain.rfind(L"reg ", 0) != 0) return false;
  const std::wstring& shorter = a.Path.size() < b.Path.size() ? a.Path : b.Path;
  const std::wstring& longer = a.Path.size() < b.Path.size() ? b.Path : a.Path;
  // Example: "software\\a" and "software\\a\\b" overlap, but "software\\a" and "software\\ab" do
  // not.
  return longer.compare(0, shorter.size(), shorter) == 0 && longer[shorter.size()] == L'\\';
}

}  // namespace omk
