// Detector of the desktop namespace entries (Recycle Bin, Control Panel,
// Documents ...): present when an entry this Windows version registers has
// lost its key or its name.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/WindowsFacts.h"
#include "repair/Detectors.h"
#include "repair/NamespaceRepair.h"

namespace omk {
namespace {

// Read in the view the repair writes to.
bool NamespaceValueExists(const NamespaceWrite& entry) {
  // Opens the key for reading only. A missing key and a missing value both count as absent, and an
  // empty Name queries the key's default value.
  UniqueRegKey key;
  const REGSAM view = IsWin64() ? KEY_WOW64_64KEY : 0;
  const std::wstring path = kNamespaceKey + entry.Subkey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return false;
  return RegQueryValueExW(key.Get(), entry.Name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

// Counts distinct subkeys, not values. For example, three missing values spread over two subkeys
// report "2 of" the number of subkeys. Only the first missing value, in table order, is named in
// the text.
Detection DetectNamespace() {
  const std::vector<NamespaceWrite> entries = NamespaceWritesForThisWindows();
  if (entries.empty())
    return {DetectState::Unknown, L"This Windows keeps its desktop namespace entries where the repair does not look."};
  std::set<std::wstring> subkeys, missing;
  const NamespaceWrite* first = nullptr;
  for (const NamespaceWrite& entry : entries) {
    subkeys.insert(entry.Subkey);
    if (NamespaceValueExists(entry)) continue;
    if (!first) first = &entry;
    missing.insert(entry.Subkey);
  }
  const std::wstring where = std::wstring(L"HKLM\\") + kNamespaceKey;
  // where ends with the backslash carried by kNamespaceKey; it is cut off here only because the
  // path ends the sentence.
  if (!first)
    return {DetectState::Absent, L"All " + std::to_wstring(subkeys.size()) + L" desktop namespace entries of this Windows are registered under " + where.substr(0, where.size() - 1) + L"."};
  const std::wstring value = first->Name.empty() ? L"its name" : L"\"" + first->Name + L"\"";
  return {DetectState::Present, std::to_wstring(missing.size()) + L" of " + std::to_wstring(subkeys.size()) +
                                    L" desktop namespace entries are incomplete: " + where + first->Subkey +
                                    L" lacks " + value + L" (" + first->Text + L")."};
}

}  // namespace omk
