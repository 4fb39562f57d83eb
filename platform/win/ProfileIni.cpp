/*
 * Wraps the Windows profile functions for one INI path. ReadString passes a sentinel default so
 * that a missing key can be told from any stored value, and the integer, truth and existence reads
 * build on it. List reads go through ReadList, which grows a buffer until the double-null list
 * fits and then splits it. Writes map to WritePrivateProfileStringW, where a null key or value
 * deletes.
 */
#include "platform/win/ProfileIni.h"

#include <windows.h>

#include "platform/TextCase.h"
#include "platform/TextCodec.h"
#include "platform/WholeNumber.h"
#include "platform/win/Handles.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

// Given as the default to tell a missing key from any stored value: the profile
// functions cannot report "missing" otherwise, and they would strip trailing
// blanks from a caller's default.
constexpr wchar_t kMissing[] = L"\x01omk-missing\x02";
constexpr DWORD kValueBufferCount = 2048;  // 2047 characters and the terminator
// List buffers grow 4096, 16384, 65536 and so on up to 2^24 characters, after which ReadList gives
// up with an empty list.
constexpr DWORD kMaxListCount = 1u << 24;

// Splits a double-null-terminated list.
std::vector<std::wstring> SplitList(const std::wstring& buffer, DWORD count) {
  std::vector<std::wstring> items;
  size_t start = 0;
  while (start < count) {
    size_t end = buffer.find(L'\0', start);
    // The search can run past count into unused zeros, so end is clamped to count.
    if (end == std::wstring::npos || end > count) end = count;
    // An empty item is the list's final null, which ends it.
    if (end == start) break;
    items.emplace_back(buffer, start, end - start);
    start = end + 1;
  }
  return items;
}

// Calls read(buffer, size) with a growing buffer until the list fits; the
// profile functions answer size - 2 when it did not.
template <typename F>
std::vector<std::wstring> ReadList(F&& read) {
  for (DWORD size = 4096; size <= kMaxListCount; size *= 4) {
    std::wstring buffer(size, L'\0');
    DWORD count = read(buffer.data(), size);
    // With size 4096 a list that fits answers at most 4093 and returns; an answer of 4094 means it
    // was cut off, so 16384 is tried next.
    if (count + 2 < size) return SplitList(buffer, count);
  }
  return {};
}

}  // namespace

std::wstring ProfileIni::ReadString(std::wstring_view section, std::wstring_view key,
                                    std::wstring_view defaultValue) const {
  std::wstring s(section), k(key);
  std::wstring buffer(kValueBufferCount, L'\0');
  DWORD count = GetPrivateProfileStringW(s.c_str(), k.c_str(), kMissing, buffer.data(), kValueBufferCount,
                                         path_.c_str());
  // count excludes the terminator, so the string keeps exactly the stored text.
  buffer.resize(count);
  if (buffer == kMissing) return std::wstring(defaultValue);
  return buffer;
}

int ProfileIni::ReadInteger(std::wstring_view section, std::wstring_view key, int defaultValue) const {
  int value = defaultValue;
  // The empty default sends a missing key down the same path as a non-number, and value already
  // holds defaultValue for that case.
  ParseWholeNumber(ReadString(section, key, L""), value);
  return value;
}

bool ProfileIni::ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool ProfileIni::ValueExists(std::wstring_view section, std::wstring_view key) const {
  // With the sentinel as default, only a missing key comes back equal to it.
  return ReadString(section, key, kMissing) != kMissing;
}

bool ProfileIni::SectionExists(std::wstring_view section) const {
  for (const auto& name : ReadSections()) {
    // Names compare without regard to case, as the profile functions look sections up.
    if (EqualsNoCase(name, section)) return true;
  }
  return false;
}

std::vector<std::wstring> ProfileIni::ReadSection(std::wstring_view section) const {
  std::wstring s(section);
  return ReadList([&](wchar_t* buffer, DWORD size) {
    // A null key name returns all keys of the section as a double-null list.
    return GetPrivateProfileStringW(s.c_str(), nullptr, L"", buffer, size, path_.c_str());
  });
}

std::vector<std::wstring> ProfileIni::ReadSections() const {
  return ReadList([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileSectionNamesW(buffer, size, path_.c_str());
  });
}

bool ProfileIni::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  std::wstring s(section), k(key), v(value);
  for (auto& c : v) {
    if (c == L'\r' || c == L'\n') c = L' ';
  }
  return WritePrivateProfileStringW(s.c_str(), k.c_str(), v.c_str(), path_.c_str()) != FALSE;
}

bool ProfileIni::WriteInteger(std::wstring_view section, std::wstring_view key, int value) {
  return WriteString(section, key, std::to_wstring(value));
}

bool ProfileIni::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
  return WriteString(section, key, value ? L"1" : L"0");
}

bool ProfileIni::DeleteKey(std::wstring_view section, std::wstring_view key) {
  std::wstring s(section), k(key);
  // A null value removes the key.
  return WritePrivateProfileStringW(s.c_str(), k.c_str(), nullptr, path_.c_str()) != FALSE;
}

bool ProfileIni::EraseSection(std::wstring_view section) {
  std::wstring s(section);
  // With both key and value null, the whole section and its keys are removed.
  return WritePrivateProfileStringW(s.c_str(), nullptr, nullptr, path_.c_str()) != FALSE;
}

bool ProfileIni::EnsureUnicodeFile() {
  static const std::string kBom = "\xFF\xFE";
  // The profile functions cache a file; flush before looking at the bytes and
  // after replacing them, so that neither side sees stale content.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
  std::string bytes;
  if (!LoadFileBytes(path_, bytes)) {
    if (GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES) return false;  // there, but unreadable
    // CREATE_NEW without sharing, so a file that appeared meanwhile is never overwritten.
    UniqueHandle file(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file) return false;
    DWORD wrote = 0;
    return WriteFile(file.Get(), kBom.data(), 2, &wrote, nullptr) && wrote == 2;
  }
  if (DetectBom(bytes) == TextBom::Utf16Le) return true;
  // The old bytes are decoded by their detected encoding and re-encoded behind the mark, so the
  // text stays the same.
  std::string converted = kBom + WideToUtf16LeBytes(DecodeTextBytes(bytes));
  bool ok = SaveFileBytes(path_, converted);
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
  return ok;
}

}  // namespace omk
