/*
 * Lists the Internet Explorer add-ons registered on the machine and reads or writes the per-user
 * switch that turns each one off. The scan methods append to items_ through ScanClassIds (helper
 * objects and toolbars, named by their class key) or ScanExtensionKey (extensions, named by values
 * of their own key). Each scan visits the native key first and then, on 64-bit Windows, the
 * WOW6432NODE copy. Nothing here clears items_, so a second scan lists the same add-ons again.
 */
#include "repair/TIESweeper.h"

#include "platform/win/Registry.h"
#include "platform/win/WindowsFacts.h"
#include "repair/JournaledRegistry.h"

namespace omk {
namespace {

// The trailing backslash lets an identifier be appended directly to form that add-on's settings
// key.
const wchar_t kAddonSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\";

// The default value of the class key (or of its subkey) of an identifier:
// the native registration first, then on 64-bit Windows the 32-bit one.
std::wstring ClassText(const std::wstring& identifier, const wchar_t* subkey) {
  // The WOW6432NODE prefix is the only one starting with 'W' and comes last, so on 32-bit Windows
  // the loop stops after the native registration.
  for (const wchar_t* prefix : {L"CLSID\\", L"WOW6432NODE\\CLSID\\"}) {
    if (prefix[0] == L'W' && !IsWin64()) break;
    const std::wstring path = prefix + identifier + subkey;
    // The first registration whose key exists decides; the other one is not consulted even if this
    // one's value reads empty.
    if (RegKeyExists(HKEY_CLASSES_ROOT, path)) return RegReadString(HKEY_CLASSES_ROOT, path, L"");
  }
  return L"";
}

}  // namespace

const TPlugItem* TIESweeper::Item(int index) const {
  return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
}

// subkeys picks whether identifiers are subkey names (helper objects) or value names (toolbars)
// under path.
void TIESweeper::ScanClassIds(const std::wstring& path, bool subkeys, uint8_t kind, uint8_t native) {
  std::vector<std::wstring> identifiers;
  if (subkeys)
    RegKeyNames(HKEY_LOCAL_MACHINE, path, true, identifiers);
  else
    RegValueNames(HKEY_LOCAL_MACHINE, path, true, identifiers);
  for (const std::wstring& identifier : identifiers) {
    TPlugItem item;
    item.Kind = kind;
    item.Native = native;
    item.Identifier = identifier;
    item.Name = ClassText(identifier, L"");
    // An identifier without a class key, or with an empty class name, is left out.
    if (item.Name.empty()) continue;
    // The default value of InprocServer32 is the library COM loads for the class.
    item.File = ClassText(identifier, L"\\InprocServer32");
    item.Disabled = IsAddonDisabled(identifier);
    items_.push_back(std::move(item));
  }
}

void TIESweeper::ScanHelperObjects() {
  ScanClassIds(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects", true, 0, 1);
  if (IsWin64())
    ScanClassIds(L"SOFTWARE\\WOW6432NODE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects", true,
                 0, 0);
}

void TIESweeper::ScanToolbars() {
  ScanClassIds(L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar", false, 1, 1);
  if (IsWin64()) ScanClassIds(L"SOFTWARE\\WOW6432NODE\\Microsoft\\Internet Explorer\\Toolbar", false, 1, 0);
}

void TIESweeper::ScanExtensionKey(const std::wstring& path, uint8_t native) {
  std::vector<std::wstring> identifiers;
  RegKeyNames(HKEY_LOCAL_MACHINE, path, true, identifiers);
  for (const std::wstring& identifier : identifiers) {
    const std::wstring key = path + L"\\" + identifier;
    TPlugItem item;
    item.Kind = 2;
    item.Native = native;
    item.Identifier = identifier;
    // The name falls back from ButtonText to MenuText and the file from HotIcon to Icon; a missing
    // file keeps the entry, and only a missing name drops it.
    item.Name = RegReadString(HKEY_LOCAL_MACHINE, key, L"ButtonText");
    if (item.Name.empty()) item.Name = RegReadString(HKEY_LOCAL_MACHINE, key, L"MenuText");
    if (item.Name.empty()) continue;
    item.File = RegReadString(HKEY_LOCAL_MACHINE, key, L"HotIcon");
    if (item.File.empty()) item.File = RegReadString(HKEY_LOCAL_MACHINE, key, L"Icon");
    item.Disabled = IsAddonDisabled(identifier);
    items_.push_back(std::move(item));
  }
}

void TIESweeper::ScanExtensions() {
  ScanExtensionKey(L"SOFTWARE\\Microsoft\\Internet Explorer\\Extensions", 1);
  if (IsWin64()) ScanExtensionKey(L"SOFTWARE\\WOW6432NODE\\Microsoft\\Internet Explorer\\Extensions", 0);
}

bool TIESweeper::IsAddonDisabled(const std::wstring& identifier) {
  // Only Flags exactly 1 counts as disabled; a missing value reads as 0, which means enabled.
  return RegReadInteger(HKEY_CURRENT_USER, kAddonSettings + identifier, L"Flags", 0) == 1;
}

bool TIESweeper::SetAddonEnabled(const std::wstring& identifier, bool enable) {
  if (identifier.empty()) return false;
  // Because of the &&, Version is not written when the Flags write fails.
  const std::wstring key = kAddonSettings + identifier;
  // Written in place: a value deleted and written again would be two changes for the undo to pass through.
  return JournaledWriteInteger(HKEY_CURRENT_USER, key, L"Flags", enable ? 0 : 1) &&
         JournaledWriteString(HKEY_CURRENT_USER, key, L"Version", L"*");
}

}  // namespace omk
