#pragma once
// Undoing a recorded repair run: its changes are restored in reverse order,
// each restored entry is marked in the run's file at once, and the run is
// marked undone at the end, so that an undo cut short goes on where it
// stopped and a second undo changes nothing more.
#include <string>
#include <vector>

#include "repair/ChangeJournal.h"

namespace omk {

struct UndoOutcome {
  bool AlreadyUndone = false;
  bool Unreadable = false;  // the run's file could not be read or marked
  int Restored = 0;
  std::vector<ChangeEntry> NotRestored;   // could have been restored but were not
  std::vector<ChangeEntry> Irreversible;  // recorded as not reversible
};

// The positions of the runs after runs[index] that are not undone and
// changed a place that runs[index] changed; runs oldest first.
std::vector<size_t> LaterRunsTouchingSamePlaces(const std::vector<JournalRun>& runs, size_t index);

// Undoes the run of that file (read afresh).
UndoOutcome UndoJournalRun(const std::wstring& filePath);

// Puts back what one entry took away; backupFolder is the run's, with a
// trailing backslash. False when it could not, and for entries that are not
// reversible.
bool RestoreEntry(const ChangeEntry& entry, const std::wstring& backupFolder);

}  // namespace omk
