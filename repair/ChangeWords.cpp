/*
 * Turns journal entries and registry data into sentences for people to read. DescribeChange picks
 * a sentence per entry kind and fetches its wording through the translator, with a built-in
 * default, then fills the %n places with FillIn. Registry data goes through DescribeRegData, which
 * reads strings from the UTF-16 bytes and numbers from their raw bytes, and otherwise falls back
 * to hexadecimal. Entries that cannot be undone get a note appended.
 */
#include "repair/ChangeWords.h"

#include <cstdio>
#include <cstring>

namespace omk {
namespace {

constexpr uint32_t kString = 1, kExpandString = 2, kBinary = 3, kNumber = 4, kMultiString = 7, kNumber64 = 11;

// Reads byte pairs low byte first; an odd last byte is dropped.
std::wstring Utf16Text(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  std::wstring text;
  for (size_t i = from; i + 1 < to; i += 2) text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
  return text;
}

std::wstring StringOf(const RegData& data) {
  std::wstring text = Utf16Text(data.Bytes, 0, data.Bytes.size());
  // The text ends at its first NUL, so the terminator and anything after it are not shown.
  const size_t zero = text.find(L'\0');
  if (zero != std::wstring::npos) text.resize(zero);
  return L"\"" + text + L"\"";
}

std::wstring MultiStringOf(const RegData& data) {
  const std::wstring all = Utf16Text(data.Bytes, 0, data.Bytes.size());
  std::wstring text;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(L'\0', start);
    if (end == std::wstring::npos) end = all.size();
    // An empty string is the list's terminator: the bytes for a, NUL, b, NUL, NUL read as "a",
    // "b", and a list with no strings reads as two quotation marks.
    if (end == start) break;
    if (!text.empty()) text += L", ";
    text += L"\"" + all.substr(start, end - start) + L"\"";
    start = end + 1;
  }
  return text.empty() ? L"\"\"" : text;
}

std::wstring BytesOf(const RegData& data) {
  std::wstring text;
  const size_t shown = data.Bytes.size() < 32 ? data.Bytes.size() : 32;
  for (size_t i = 0; i < shown; ++i) {
    wchar_t hex[4];
    // Two lowercase hex digits and the NUL fill the four places.
    swprintf(hex, 4, L"%02x", data.Bytes[i]);
    if (i) text += L' ';
    text += hex;
  }
  if (shown < data.Bytes.size()) text += L" ...";
  return text;
}

std::wstring StartTypeName(int type, const ChangeTranslator& t) {
  switch (type) {
    case 0: return t(L"StartBoot", L"started at boot");
    case 1: return t(L"StartSystem", L"started by the system");
    case 2: return t(L"StartAutomatic", L"automatic");
    case 3: return t(L"StartManual", L"manual");
    // Types 0 to 3 have names; any other number reads as disabled.
    default: return t(L"StartDisabled", L"disabled");
  }
}

std::wstring KeyText(const ChangeEntry& e) { return e.Root + L"\\" + e.Path; }

std::wstring ValueName(const ChangeEntry& e, const ChangeTranslator& t) {
  return e.Name.empty() ? t(L"DefaultValue", L"(Default)") : e.Name;
}

std::wstring DescribeValue(const ChangeEntry& e, const ChangeTranslator& t) {
  const std::wstring name = ValueName(e, t), key = KeyText(e);
  // Absent after means removed, absent before means added, and both present means changed;
  // DescribeRegData gives nothing for absent data.
  if (!e.After.Present)
    return FillIn(t(L"ValueRemoved", L"Removed value %1 = %2 from %3"), {name, DescribeRegData(e.Before), key});
  if (!e.Before.Present)
    return FillIn(t(L"ValueAdded", L"Added value %1 = %2 to %3"), {name, DescribeRegData(e.After), key});
  return FillIn(t(L"ValueChanged", L"Changed value %1 in %2 from %3 to %4"),
                {name, key, DescribeRegData(e.Before), DescribeRegData(e.After)});
}

std::wstring DescribeService(const ChangeEntry& e, const ChangeTranslator& t) {
  if (e.StartBefore != e.StartAfter)
    return FillIn(t(L"ServiceStartChanged", L"Changed the start of service %1 from %2 to %3"),
                  {e.Path, StartTypeName(e.StartBefore, t), StartTypeName(e.StartAfter, t)});
  if (e.StateAfter == 4) return FillIn(t(L"ServiceStarted", L"Started service %1"), {e.Path});
  return FillIn(t(L"ServiceStopped", L"Stopped service %1"), {e.Path});
}

std::wstring DescribeAction(const ChangeEntry& e, const ChangeTranslator& t) {
  std::wstring text;
  if (e.Name == L"command")
    text = FillIn(t(L"ActionCommand", L"Ran %1"), {e.Path});
  else if (e.Name == L"start")
    text = FillIn(t(L"ActionStart", L"Started %1"), {e.Path});
  else if (e.Name == L"adapters")
    text = t(L"ActionAdapters", L"Restarted the network adapters");
  else if (e.Name == L"memory")
    text = t(L"ActionMemory", L"Trimmed the memory of running programs");
  else
    text = e.Name + L" " + e.Path;
  return text;
}

}  // namespace

std::wstring FillIn(std::wstring text, const std::vector<std::wstring>& arguments) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only one digit is read: %10 becomes argument 1 followed by 0. %0, or a number with no
    // argument (such as %3 with two arguments), stays in the text as written.
    if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
      const size_t n = static_cast<size_t>(text[i + 1] - L'1');
      if (n < arguments.size()) {
        out += arguments[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::wstring DescribeRegData(const RegData& data) {
  if (!data.Present) return {};
  switch (data.Type) {
    case kString:
    case kExpandString: return StringOf(data);
    case kMultiString: return MultiStringOf(data);
    case kNumber:
      // A number type whose byte count does not match falls through to the hexadecimal form; the
      // bytes are copied in the machine's order.
      if (data.Bytes.size() == 4) {
        uint32_t number = 0;
        memcpy(&number, data.Bytes.data(), 4);
        return std::to_wstring(number);
      }
      break;
    case kNumber64:
      if (data.Bytes.size() == 8) {
        uint64_t number = 0;
        memcpy(&number, data.Bytes.data(), 8);
        return std::to_wstring(number);
      }
      break;
    case kBinary:
    default: break;
  }
  return BytesOf(data);
}

std::wstring DescribeChange(const ChangeEntry& e, const ChangeTranslator& t) {
  std::wstring text;
  switch (e.Kind) {
    case ChangeKind::Value: text = DescribeValue(e, t); break;
    case ChangeKind::Key: text = FillIn(t(L"KeyRemoved", L"Removed key %1 with everything in it"), {KeyText(e)}); break;
    case ChangeKind::File: text = FillIn(t(L"FileRemoved", L"Removed file %1"), {e.Path}); break;
    case ChangeKind::Service: text = DescribeService(e, t); break;
    case ChangeKind::Task: text = FillIn(t(L"TaskRemoved", L"Removed scheduled task %1"), {e.Path}); break;
    case ChangeKind::Action: text = DescribeAction(e, t); break;
  }
  // A file without a backup gets the more specific note instead of the general one.
  if (e.Kind == ChangeKind::File && e.Backup.empty())
    text += L" " + t(L"NotKept", L"(too large to keep a copy: cannot be undone)");
  else if (!IsReversible(e))
    text += L" " + t(L"NotReversible", L"(cannot be undone)");
  return text;
}

}  // namespace omk
