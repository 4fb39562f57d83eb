#pragma once
// The programs Windows starts by itself: registry values, files in the
// startup folders and scheduled tasks started at boot or logon.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace omk {

struct TStartupItem {
  std::wstring DisplayName;
  uint8_t Kind = 0;  // 0 registry value, 1 file in a startup folder, 2 scheduled task
  // Kind 0.
  HKEY Root = nullptr;
  std::wstring KeyPath, ValueName, ValueData;
  // Kind 1: folder with a trailing backslash; for a shortcut its target too.
  std::wstring Folder, FileName, TargetPath, TargetArguments;
  // Kind 2.
  std::wstring TaskName, ProgramPath, Parameters;
};

class TStartupHelper {
 public:
  // Rebuilds the list; does nothing while a collection is under way.
  void CollectStartupEntries();
  int Count() const { return static_cast<int>(items_.size()); }
  // null when index is out of range.
  const TStartupItem* Item(int index) const;
  // Deletes the value, the file (a shortcut itself, not its target) or the
  // task; whether that worked.
  static bool DisableEntry(const TStartupItem& item);

 private:
  void CollectSingleValues();
  void CollectRunKeys();
  void CollectStartupFolders();
  void CollectScheduledTasks();
  std::vector<TStartupItem> items_;
  bool busy_ = false;
};

// Deletes every startup entry it finds except those Windows needs
// (WindowsOwnEntries.h); failures are ignored one by one.
void DisableAllStartupEntries();
// Switches every automatic service that is not Windows' own
// (WindowsOwnEntries.h) to manual start; running services keep running.
void SetServicesToManual();
// Asks Windows to trim the working set of every process it can open.
void TrimAllWorkingSets();

}  // namespace omk
