/*
 * Thin wrappers over the Windows registry functions. Each call opens its own key, and UniqueRegKey
 * closes it on return. Every open, create and delete adds the view flag that RegistryViewFor
 * derives from the path, so reads, writes and deletes of one path all land in the same view. Value
 * reads go through ReadRaw, which asks for the size first and then fetches the bytes. Deleting a
 * tree walks the subkeys depth first and passes the same view all the way down.
 */
#include "platform/win/Registry.h"

#include "platform/win/Handles.h"
#include "platform/RegistryView.h"
#include "platform/TextCase.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

constexpr REGSAM kReadRights = KEY_READ;
constexpr REGSAM kWriteRights = KEY_ALL_ACCESS;

// The caller's rights are combined with the view flag for this path, so a key opened here is the
// same one that RegWriteString or RegDeleteKeyTree reaches for that path.
LONG OpenKey(HKEY root, const std::wstring& path, REGSAM rights, UniqueRegKey& key) {
  return RegOpenKeyExW(root, path.c_str(), 0, rights | RegistryViewFor(path), key.Put());
}

// Reads a value's type and raw bytes; false when it is absent.
bool ReadRaw(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data) {
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and byte size; failing here also
  // covers a missing value.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  for (int attempt = 0; attempt < 4; ++attempt) {  // the value may grow between the two calls
    // The buffer is zero-filled with room for one extra wide character beyond the reported size.
    // The resize below trims it to the bytes actually returned.
    data.assign(size + sizeof(wchar_t), 0);
    DWORD got = size;
    LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &got);
    if (rc == ERROR_SUCCESS) {
      data.resize(got);
      return true;
    }
    // ERROR_MORE_DATA leaves the new needed size in got, so the next attempt allocates that size.
    // After four such rounds the value counts as unreadable.
    if (rc != ERROR_MORE_DATA) return false;
    size = got;
  }
  return false;
}

// Wide text from raw bytes, up to the first zero character.
std::wstring TextUpToZero(const std::vector<BYTE>& data) {
  // An odd trailing byte is dropped. For example, 7 bytes give 3 characters.
  const size_t count = data.size() / sizeof(wchar_t);
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), count);
  // Text stored without a terminator keeps all its characters; otherwise everything from the first
  // zero on is cut.
  size_t zero = text.find(L'\0');
  if (zero != std::wstring::npos) text.resize(zero);
  return text;
}

using RegDeleteKeyExFn = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);

// Deletes a subkey in the given view. RegDeleteKeyExW is missing on 32-bit
// Windows XP, which has only one view anyway.
LONG DeleteOneKey(HKEY parent, const std::wstring& name, REGSAM view) {
  // As a function-local static, the lookup runs only once per process. Later calls reuse the found
  // pointer, or the null that sends them to RegDeleteKeyW.
  static const auto deleteEx = reinterpret_cast<RegDeleteKeyExFn>(
      GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegDeleteKeyExW"));
  if (deleteEx) return deleteEx(parent, name.c_str(), view, 0);
  return ::RegDeleteKeyW(parent, name.c_str());
}

LONG DeleteTree(HKEY parent, const std::wstring& name, REGSAM view, int depth) {
  // A recursion deeper than 512 levels stops with an error instead of running out of stack.
  if (depth > 512) return ERROR_CANTOPEN;  // a cycle of links would never end
  {
    UniqueRegKey key;
    // The inner block closes this key's handle before DeleteOneKey removes the key from its
    // parent.
    LONG rc = RegOpenKeyExW(parent, name.c_str(), 0, kWriteRights | view, key.Put());
    if (rc != ERROR_SUCCESS) return rc;
    for (;;) {
      wchar_t child[256];
      DWORD length = 256;
      // Always the first subkey: each one is gone after its turn.
      rc = RegEnumKeyExW(key.Get(), 0, child, &length, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      if (rc != ERROR_SUCCESS) return rc;
      // Each child is emptied in the same view before it is removed. The first failure stops the
      // whole walk, and the keys deleted so far stay deleted.
      rc = DeleteTree(key.Get(), std::wstring(child, length), view, depth + 1);
      if (rc != ERROR_SUCCESS) return rc;
    }
  }
  return DeleteOneKey(parent, name, view);
}

// This serves both RegKeyNames and RegValueNames; subkeys chooses between enumerating subkeys and
// enumerating values.
bool Names(HKEY root, const std::wstring& path, bool readOnly, bool subkeys, std::vector<std::wstring>& names) {
  UniqueRegKey key;
  if (OpenKey(root, path, readOnly ? kReadRights : kWriteRights, key) != ERROR_SUCCESS) return false;
  // The list is cleared only once the key has opened, so a failed open leaves the caller's vector
  // untouched.
  names.clear();
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD length = 16384;
    LONG rc = subkeys ? RegEnumKeyExW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr)
                      : RegEnumValueW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Any other result, ERROR_NO_MORE_ITEMS or a real error, ends the list, and the call still
    // reports true.
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) break;
    names.emplace_back(name, length);
  }
  return true;
}

}  // namespace

REGSAM RegistryViewFor(const std::wstring& path) {
  return static_cast<REGSAM>(NativeViewFlag(IsWin64(), UsesWow32View(), path));
}

bool RegKeyExists(HKEY root, const std::wstring& path) {
  UniqueRegKey key;
  LONG rc = OpenKey(root, path, kReadRights, key);
  // Access denied proves the key exists, so it counts as present.
  return rc == ERROR_SUCCESS || rc == ERROR_ACCESS_DENIED;
}

int RegReadInteger(HKEY root, const std::wstring& path, const std::wstring& name, int def) {
  UniqueRegKey key;
  if (OpenKey(root, path, kReadRights, key) != ERROR_SUCCESS) return def;
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadRaw(key.Get(), name, type, data)) return def;
  // Only REG_DWORD with at least four bytes counts. A REG_SZ holding digits, for example, yields
  // def.
  if (type != REG_DWORD || data.size() < sizeof(DWORD)) return def;
  DWORD value = 0;
  memcpy(&value, data.data(), sizeof(value));
  // The unsigned value is reinterpreted, so 0xFFFFFFFF comes back as -1.
  return static_cast<int>(value);
}

std::wstring RegReadString(HKEY root, const std::wstring& path, const std::wstring& name) {
  UniqueRegKey key;
  // An unopenable key, a missing value and a wrong type all give the same empty result.
  if (OpenKey(root, path, kReadRights, key) != ERROR_SUCCESS) return {};
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadRaw(key.Get(), name, type, data)) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  return TextUpToZero(data);
}

// REG_SZ and REG_EXPAND_SZ as they are; REG_BINARY up to its first zero
// character; REG_DWORD as empty; REG_MULTI_SZ and any other type as its
// strings each followed by CR LF, or empty when 1024 bytes or longer.
bool RegReadText(HKEY root, const std::wstring& path, const std::wstring& name, std::wstring& text) {
  text.clear();
  UniqueRegKey key;
  if (OpenKey(root, path, kReadRights, key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  std::vector<BYTE> data;
  // A missing value under an existing key still returns true, with text left empty.
  if (!ReadRaw(key.Get(), name, type, data)) return true;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_BINARY:
      text = TextUpToZero(data);
      break;
    case REG_DWORD:
      break;
    default: {
      // A value of 1024 bytes or more leaves text empty, while the call still returns true.
      if (data.size() >= 1024) break;
      const size_t count = data.size() / sizeof(wchar_t);
      const wchar_t* chars = reinterpret_cast<const wchar_t*>(data.data());
      size_t start = 0;
      // Running i up to count lets text with no final zero append its last string. For example,
      // "a\0bc\0\0" appends "a\r\n" and "bc\r\n", then stops at the empty string.
      for (size_t i = 0; i <= count; ++i) {
        if (i == count || chars[i] == L'\0') {
          if (i > start) text.append(chars + start, i - start).append(L"\r\n");
          // An empty string before the end of the data ends the list; any strings after it are
          // ignored.
          if (i < count && i == start) break;  // an empty string ends the list
          start = i + 1;
        }
      }
      break;
    }
  }
  return true;
}

bool RegWriteString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  UniqueRegKey key;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kWriteRights | RegistryViewFor(path),
                      nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
    return false;
  // The size includes the terminating zero. For example, "ab" is written as 3 characters, which is
  // 6 bytes.
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes) ==
         ERROR_SUCCESS;
}

bool RegWriteInteger(HKEY root, const std::wstring& path, const std::wstring& name, DWORD number) {
  UniqueRegKey key;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kWriteRights | RegistryViewFor(path),
                      nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
    return false;
  return RegSetValueExW(key.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof(number)) == ERROR_SUCCESS;
}

bool RegValueExists(HKEY root, const std::wstring& path, const std::wstring& name) {
  UniqueRegKey key;
  if (OpenKey(root, path, kReadRights, key) != ERROR_SUCCESS) return false;
  return RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool RegDeleteValueIn(HKEY root, const std::wstring& path, const std::wstring& name) {
  UniqueRegKey key;
  if (OpenKey(root, path, kWriteRights, key) != ERROR_SUCCESS) return false;
  LONG rc = ::RegDeleteValueW(key.Get(), name.c_str());
  // A value that was already absent counts as deleted.
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool RegDeleteKeyTree(HKEY root, const std::wstring& path) {
  // A path of only blanks is refused before any key is opened.
  if (TrimText(path).empty()) return false;
  const size_t slash = path.find_last_of(L'\\');
  const std::wstring parentPath = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
  // For example, "Software\A\B" gives parent "Software\A" and name "B". A path without a backslash
  // uses root itself as the parent. A trailing backslash leaves name empty, which is refused
  // below.
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (name.empty()) return false;
  // The view comes from the full path and is used both for the parent and for every key deleted
  // beneath it.
  const REGSAM view = RegistryViewFor(path);
  UniqueRegKey parent;
  if (RegOpenKeyExW(root, parentPath.c_str(), 0, kWriteRights | view, parent.Put()) != ERROR_SUCCESS) return false;
  return DeleteTree(parent.Get(), name, view, 0) == ERROR_SUCCESS;
}

bool RegKeyNames(HKEY root, const std::wstring& path, bool readOnly, std::vector<std::wstring>& names) {
  return Names(root, path, readOnly, true, names);
}

bool RegValueNames(HKEY root, const std::wstring& path, bool readOnly, std::vector<std::wstring>& names) {
  return Names(root, path, readOnly, false, names);
}

}  // namespace omk
