/*
 * Restores what journal entries took away and undoes whole runs. UndoJournalRun reads the run file
 * and walks the entries newest first. It hands each reversible entry not yet restored to
 * RestoreEntry, which dispatches by kind to a restorer for values, key trees, files, services or
 * tasks. A restored line is appended after each success, and the undone line last.
 * LaterRunsTouchingSamePlaces compares one run's places with those of the later runs.
 */
#include "repair/ChangeUndo.h"

#include <windows.h>

#include "platform/DiagnosticLog.h"
#include "platform/win/Handles.h"
#include "platform/win/Services.h"
#include "platform/win/TextFile.h"
#include "repair/JournaledRegistry.h"
#include "repair/JournaledTasks.h"

namespace omk {
namespace {

constexpr DWORD kServiceLimitMs = 10000;

// Removes a key the change had created, when it holds nothing now; whether
// it is gone.
bool RemoveIfEmpty(HKEY root, const std::wstring& path, REGSAM view) {
  {
    UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0, values = 0;
    if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS ||
        subkeys || values)
      return false;
  }
  // RegDeleteKeyExW is missing on 32-bit Windows XP, which has one view.
  using DeleteKeyExFn = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
  // Looked up once per process; without it, RegDeleteKeyW deletes in the default view and the view
  // argument goes unused.
  static const auto deleteEx =
      reinterpret_cast<DeleteKeyExFn>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegDeleteKeyExW"));
  if (deleteEx) return deleteEx(root, path.c_str(), view, 0) == ERROR_SUCCESS;
  return RegDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS;
}

bool RestoreValue(const ChangeEntry& e) {
  const HKEY root = RootFromName(e.Root);
  const REGSAM view = ViewFromName(e.View);
  if (!root || !WriteRegData(root, e.Path, view, e.Name, e.Before)) return false;
  // The keys the change created go again while they hold nothing, from the
  // key itself up to the outermost one.
  if (!e.CreatedKey.empty() && e.Path.size() >= e.CreatedKey.size()) {
    // Walks up one level at a time while the key is no shorter than CreatedKey: with Path A\B\C
    // and CreatedKey A\B it tries A\B\C, then A\B, and stops at A. The first key that still holds
    // something or cannot be deleted ends the walk.
    for (std::wstring key = e.Path; key.size() >= e.CreatedKey.size();) {
      if (!RemoveIfEmpty(root, key, view)) break;
      const size_t slash = key.find_last_of(L'\\');
      if (slash == std::wstring::npos) break;
      key.resize(slash);
    }
  }
  return true;
}

bool RestoreKey(const ChangeEntry& e, const std::wstring& backupFolder) {
  const HKEY root = RootFromName(e.Root);
  std::string tree;
  return root && LoadFileBytes(backupFolder + e.Backup, tree) &&
         RestoreKeyTree(root, e.Path, ViewFromName(e.View), tree);
}

bool RestoreFile(const ChangeEntry& e, const std::wstring& backupFolder) {
  if (e.Backup.empty()) return false;
  const size_t slash = e.Path.find_last_of(L'\\');
  // Only the last folder level is made, and its result is ignored, so an existing folder passes.
  if (slash != std::wstring::npos) CreateDirectoryW(e.Path.substr(0, slash).c_str(), nullptr);
  return CopyFileW((backupFolder + e.Backup).c_str(), e.Path.c_str(), FALSE) != FALSE;
}

bool RestoreService(const ChangeEntry& e) {
  if (!ServiceExists(e.Path)) return false;
  bool worked = true;
  // The start type goes back only when the run changed it and it differs now; the state step below
  // runs even if this fails, and the result keeps the failure.
  if (e.StartAfter != e.StartBefore && ServiceStartType(e.Path) != e.StartBefore)
    worked = SetServiceStartType(e.Path, e.StartBefore, ServiceDescription(e.Path));
  const int now = ServiceState(e.Path);
  // A service is stopped only when the run itself started it and it still runs; one that ran
  // before and is stopped now is started.
  if (e.StateBefore == SERVICE_RUNNING && now == SERVICE_STOPPED)
    worked = ControlServiceAndWait(e.Path, ServiceAction::Start, kServiceLimitMs) && worked;
  else if (e.StateBefore == SERVICE_STOPPED && e.StateAfter == SERVICE_RUNNING && now == SERVICE_RUNNING)
    worked = ControlServiceAndWait(e.Path, ServiceAction::Stop, kServiceLimitMs) && worked;
  return worked;
}

}  // namespace

bool RestoreEntry(const ChangeEntry& entry, const std::wstring& backupFolder) {
  switch (entry.Kind) {
    case ChangeKind::Value: return RestoreValue(entry);
    case ChangeKind::Key: return RestoreKey(entry, backupFolder);
    case ChangeKind::File: return RestoreFile(entry, backupFolder);
    case ChangeKind::Service: return RestoreService(entry);
    case ChangeKind::Task: return RestoreTaskDefinition(entry.Path, entry.Definition);
    case ChangeKind::Action: return false;
  }
  return false;
}

// Only reversible entries of runs[index] give places; every entry of a later run is compared
// against them, irreversible ones included.
std::vector<size_t> LaterRunsTouchingSamePlaces(const std::vector<JournalRun>& runs, size_t index) {
  std::vector<size_t> later;
  if (index >= runs.size()) return later;
  std::vector<ChangePlace> places;
  for (const ChangeEntry& entry : runs[index].Run.Entries)
    if (IsReversible(entry)) places.push_back(PlaceOf(entry));
  for (size_t i = index + 1; i < runs.size(); ++i) {
    if (runs[i].Run.Undone) continue;
    bool touches = false;
    for (const ChangeEntry& entry : runs[i].Run.Entries) {
      const ChangePlace place = PlaceOf(entry);
      for (const ChangePlace& mine : places) touches = touches || PlacesOverlap(mine, place);
      if (touches) break;
    }
    if (touches) later.push_back(i);
  }
  return later;
}

UndoOutcome UndoJournalRun(const std::wstring& filePath) {
  UndoOutcome outcome;
  JournalRun run;
  if (!LoadJournalRun(filePath, run)) {
    outcome.Unreadable = true;
    return outcome;
  }
  if (run.Run.Undone) {
    outcome.AlreadyUndone = true;
    return outcome;
  }
  const std::wstring backups = run.BackupFolder();
  // Newest first, so each Before state is put back after the later changes over it are undone.
  for (size_t i = run.Run.Entries.size(); i-- > 0;) {
    const ChangeEntry& entry = run.Run.Entries[i];
    if (!IsReversible(entry)) {
      outcome.Irreversible.push_back(entry);
      continue;
    }
    // Marked by an earlier, interrupted undo: counted, not restored again.
    if (run.Run.Restored[i]) {
      ++outcome.Restored;
      continue;
    }
    bool restored = false;
    try {
      restored = RestoreEntry(entry, backups);
    } catch (...) {
      LogCaughtException(L"undo of " + filePath);
    }
    if (!restored) {
      LogDiagnostic(L"undo of " + filePath, L"entry " + std::to_wstring(i) + L" could not be restored");
      outcome.NotRestored.push_back(entry);
      continue;
    }
    ++outcome.Restored;
    // Marked at once so an undo cut short resumes past this entry; when the mark cannot be
    // written, the run stops without its undone line.
    if (!AppendJournalLine(filePath, EncodeRestoredLine(i))) {
      outcome.Unreadable = true;
      return outcome;
    }
  }
  // Appended even when some entries were not restored, so a later call on this file answers
  // AlreadyUndone.
  if (!AppendJournalLine(filePath, EncodeUndoneLine(JournalLocalTime()))) outcome.Unreadable = true;
  return outcome;
}

}  // namespace omk
