#pragma once
// The browser add-ons (helper objects, toolbars, extensions) registered for
// Internet Explorer, and switching one of them on or off for the user.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace omk {

struct TPlugItem {
  uint8_t Kind = 0;    // 0 browser helper object, 1 toolbar, 2 extension
  uint8_t Native = 1;  // 1 found under the native key, 0 under "WOW6432NODE"
  std::wstring Identifier;  // the class identifier as the key or value names it
  std::wstring Name;
  std::wstring File;
  bool Disabled = false;
};

class TIESweeper {
 public:
  // Each appends what it finds: first the native key, then on 64-bit Windows
  // the 32-bit one. Add-ons without a display name are left out.
  void ScanHelperObjects();
  void ScanToolbars();
  void ScanExtensions();

  int Count() const { return static_cast<int>(items_.size()); }
  // null when index is out of range.
  const TPlugItem* Item(int index) const;

  // Whether the user's add-on settings mark it disabled ("Flags" 1).
  static bool IsAddonDisabled(const std::wstring& identifier);
  // Marks it enabled or disabled; false when the settings cannot be written
  // or the identifier is empty.
  static bool SetAddonEnabled(const std::wstring& identifier, bool enable);

 private:
  void ScanClassIds(const std::wstring& path, bool subkeys, uint8_t kind, uint8_t native);
  void ScanExtensionKey(const std::wstring& path, uint8_t native);
  std::vector<TPlugItem> items_;
};

}  // namespace omk
