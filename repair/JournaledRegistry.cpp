/*
 * Records registry changes in the current run's journal before making them, and saves and restores
 * whole key trees as text lines. A value change reads the current value into Before, notes the
 * outermost key that the write would create, and appends an entry only when Before and After
 * differ. The write follows only once the entry is in. A key removal first saves the tree as text
 * into a backup file named by the journal, then deletes. RestoreKeyTree reads back the line form
 * SaveKey writes: a "key" line with the path relative to the saved root, then "val" lines for that
 * key.
 */
#include "repair/JournaledRegistry.h"

#include <cstring>
#include <vector>

#include "platform/TextCase.h"
#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "platform/win/TextFile.h"
#include "repair/ChangeJournal.h"

namespace omk {
namespace {

// Nesting limit for SaveKey; a deeper tree fails the whole save.
constexpr int kMaxDepth = 512;

// Opens for reading only, to test whether the key exists in the view.
bool KeyOpens(HKEY root, const std::wstring& path, REGSAM view) {
  UniqueRegKey key;
  return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) == ERROR_SUCCESS;
}

// The outermost key along path that does not exist (path itself at least).
std::wstring OutermostMissingKey(HKEY root, const std::wstring& path, REGSAM view) {
  // For example, with only A existing, the path A\B\C gives A\B: A\B does not open, A does, so A\B
  // is returned. Undo can then delete exactly what the write created.
  std::wstring missing = path;
  for (;;) {
    const size_t slash = missing.find_last_of(L'\\');
    if (slash == std::wstring::npos || KeyOpens(root, missing.substr(0, slash), view)) return missing;
    missing.resize(slash);
  }
}

bool ReadRaw(HKEY key, const std::wstring& name, RegData& data) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  // A failed read reports the size it needs in got, which is then used for the next buffer.
  for (int attempt = 0; attempt < 4; ++attempt) {  // the value may grow between the two calls
    std::vector<uint8_t> bytes(size);
    DWORD got = size;
    const LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.data(), &got);
    if (rc == ERROR_SUCCESS) {
      // Trims to what was actually returned, which can be less than the first size.
      bytes.resize(got);
      data.Present = true;
      data.Type = type;
      data.Bytes = std::move(bytes);
      return true;
    }
    if (rc != ERROR_MORE_DATA) return false;
    size = got;
  }
  return false;
}

bool Record(const ChangeEntry& entry) {
  ChangeJournal* journal = CurrentJournal();
  // With no journal there is nothing to record, and the change goes ahead.
  return !journal || journal->Append(entry);
}

std::vector<std::wstring> EnumNames(HKEY key, bool subkeys) {
  std::vector<std::wstring> names;
  for (DWORD i = 0;; ++i) {
    // The buffer size is the registry's limit on key and value name lengths in characters.
    wchar_t name[16384];
    DWORD length = 16384;
    const LONG rc = subkeys ? RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr)
                            : RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Ends at ERROR_NO_MORE_ITEMS or at any other failure, keeping the names read so far.
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

// Appends the lines of key and its subkeys; relative is the key's path below
// the saved root ("" for the root itself).
bool SaveKey(HKEY key, const std::wstring& relative, int depth, std::string& text) {
  if (depth > kMaxDepth) return false;
  // Each key's line comes before its values and its subkeys, so a restore creates a key before
  // writing into it.
  text += EncodeFields({L"key", relative});
  for (const std::wstring& name : EnumNames(key, false)) {
    RegData data;
    // A value that cannot be read is left out rather than failing the save.
    if (ReadRaw(key, name, data)) text += EncodeFields({L"val", name, RegDataText(data)});
  }
  for (const std::wstring& name : EnumNames(key, true)) {
    UniqueRegKey child;
    // A subkey that cannot be opened is skipped; only the depth limit fails the save.
    if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, child.Put()) != ERROR_SUCCESS) continue;
    if (!SaveKey(child.Get(), relative.empty() ? name : relative + L"\\" + name, depth + 1, text)) return false;
  }
  return true;
}

}  // namespace

RegData StringData(const std::wstring& text, DWORD type) {
  RegData data;
  data.Present = true;
  data.Type = type;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  // Includes the terminating null: "ab" becomes 3 characters, or 6 bytes.
  data.Bytes.assign(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
  return data;
}

RegData NumberData(DWORD number) {
  RegData data;
  data.Present = true;
  data.Type = REG_DWORD;
  data.Bytes.resize(sizeof(number));
  // The four bytes in memory order, which is the byte order REG_DWORD stores.
  memcpy(data.Bytes.data(), &number, sizeof(number));
  return data;
}

bool ReadRegData(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name, RegData& data) {
  // Reset first, so data says absent whenever the key or value is missing.
  data = RegData{};
  UniqueRegKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return false;
  // A value that fails to read leaves data absent, but the call still succeeds because the key
  // opened.
  ReadRaw(key.Get(), name, data);
  return true;
}

bool WriteRegData(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name, const RegData& data) {
  UniqueRegKey key;
  if (!data.Present) {
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE | view, key.Put()) != ERROR_SUCCESS)
      return !KeyOpens(root, path, view);
    const LONG rc = RegDeleteValueW(key.Get(), name.c_str());
    // A value that was already absent also counts as deleted.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
  }
  // Creates every missing key along the path.
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | view, nullptr,
                      key.Put(), nullptr) != ERROR_SUCCESS)
    return false;
  return RegSetValueExW(key.Get(), name.c_str(), 0, data.Type, data.Bytes.data(),
                        static_cast<DWORD>(data.Bytes.size())) == ERROR_SUCCESS;
}

bool JournalValueChange(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name,
                        const RegData& data, bool* changes) {
  ChangeEntry entry;
  entry.Kind = ChangeKind::Value;
  entry.Root = RootName(root);
  entry.View = ViewName(view);
  entry.Path = path;
  entry.Name = name;
  // A key that does not open means the write will create it; CreatedKey keeps the outermost
  // missing part for undo.
  if (!ReadRegData(root, path, view, name, entry.Before)) entry.CreatedKey = OutermostMissingKey(root, path, view);
  entry.After = data;
  *changes = entry.Before != entry.After;
  // A root without a name cannot be replayed from the journal, so it is not recorded and the
  // change still goes ahead.
  return !*changes || entry.Root.empty() || Record(entry);
}

bool JournalKeyRemoval(HKEY root, const std::wstring& path, REGSAM view, bool* present) {
  std::string tree;
  *present = SaveKeyTree(root, path, view, tree);
  // The save failed: true only when the key really is absent. A key that opens but cannot be
  // saved, for example one past the depth limit, is false.
  if (!*present) return !KeyOpens(root, path, view);
  ChangeJournal* journal = CurrentJournal();
  if (!journal) return true;
  ChangeEntry entry;
  entry.Kind = ChangeKind::Key;
  entry.Root = RootName(root);
  entry.View = ViewName(view);
  entry.Path = path;
  entry.Backup = journal->NewBackupName(L".key");
  // The backup file is written before the entry is appended, so the entry never points at a file
  // that is missing.
  return !entry.Root.empty() && !entry.Backup.empty() &&
         SaveFileBytes(journal->BackupFolder() + entry.Backup, tree) && journal->Append(entry);
}

bool JournaledSetValue(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name,
                       const RegData& data) {
  bool changes = false;
  if (!JournalValueChange(root, path, view, name, data, &changes)) return false;
  // Writes only when the value differs, and only after the entry is in.
  return !changes || WriteRegData(root, path, view, name, data);
}

bool JournaledWriteString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  return JournaledSetValue(root, path, RegistryViewFor(path), name, StringData(text));
}

bool JournaledWriteInteger(HKEY root, const std::wstring& path, const std::wstring& name, DWORD number) {
  return JournaledSetValue(root, path, RegistryViewFor(path), name, NumberData(number));
}

bool JournaledDeleteValue(HKEY root, const std::wstring& path, const std::wstring& name) {
  const REGSAM view = RegistryViewFor(path);
  // A key that does not open is false here, unlike WriteRegData, which treats a missing key as
  // done.
  if (!KeyOpens(root, path, view)) return false;
  // Empty RegData means absent, so the change is a deletion; a value already absent records
  // nothing.
  return JournaledSetValue(root, path, view, name, RegData{});
}

bool JournaledDeleteKeyTree(HKEY root, const std::wstring& path) {
  // A blank or whitespace-only path would name the root itself, so it is refused.
  if (TrimText(path).empty()) return false;
  bool present = false;
  if (!JournalKeyRemoval(root, path, RegistryViewFor(path), &present)) return false;
  return !present || RegDeleteKeyTree(root, path);
}

bool SaveKeyTree(HKEY root, const std::wstring& path, REGSAM view, std::string& text) {
  UniqueRegKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return false;
  std::string result;
  // Built in a local string, so text is left unchanged on failure.
  if (!SaveKey(key.Get(), L"", 0, result)) return false;
  text = std::move(result);
  return true;
}

bool RestoreKeyTree(HKEY root, const std::wstring& path, REGSAM view, std::string_view text) {
  std::wstring current;
  bool haveKey = false, allWritten = true;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // Every line must end with a newline; a final line without one means the text is damaged.
    if (end == std::string_view::npos) return false;
    const std::vector<std::wstring> f = DecodeFields(text.substr(start, end - start + 1));
    start = end + 1;
    if (f.size() == 2 && f[0] == L"key") {
      // An empty relative path is the saved root, which maps to path itself.
      current = f[1].empty() ? path : path + L"\\" + f[1];
      UniqueRegKey key;
      if (RegCreateKeyExW(root, current.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | view,
                          nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
        allWritten = false;
      haveKey = true;
    } else if (f.size() == 3 && f[0] == L"val" && haveKey) {
      RegData data;
      // An absent value has no place in a saved tree, so it marks the text as damaged.
      if (!ParseRegData(f[2], data) || !data.Present) return false;
      if (!WriteRegData(root, current, view, f[1], data)) allWritten = false;
    } else {
      return false;
    }
  }
  // Empty text has no key line, so the result is false.
  return haveKey && allWritten;
}

std::wstring RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return L"HKCU";
  if (root == HKEY_LOCAL_MACHINE) return L"HKLM";
  if (root == HKEY_CLASSES_ROOT) return L"HKCR";
  if (root == HKEY_USERS) return L"HKU";
  // An empty name keeps the entry from being recorded (JournalValueChange, JournalKeyRemoval).
  return {};
}

HKEY RootFromName(const std::wstring& name) {
  if (name == L"HKCU") return HKEY_CURRENT_USER;
  if (name == L"HKLM") return HKEY_LOCAL_MACHINE;
  if (name == L"HKCR") return HKEY_CLASSES_ROOT;
  if (name == L"HKU") return HKEY_USERS;
  return nullptr;
}

std::wstring ViewName(REGSAM view) {
  // When both flags are set, 64 wins.
  if (view & KEY_WOW64_64KEY) return L"64";
  if (view & KEY_WOW64_32KEY) return L"32";
  return {};
}

REGSAM ViewFromName(const std::wstring& name) {
  if (name == L"64") return KEY_WOW64_64KEY;
  if (name == L"32") return KEY_WOW64_32KEY;
  // An empty or unknown name gives 0, so the path's own view rule applies.
  return 0;
}

}  // namespace omk
