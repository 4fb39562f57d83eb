#pragma once
// The change journal as the command line shows it. A recorded run is named
// by its journal file's name without ".txt" ("20261213-150301-120", the
// moment it began in UTC), which /fix prints and /undo takes.
#include <string>
#include <vector>

#include "repair/ChangeJournal.h"
#include "repair/ChangeUndo.h"

namespace omk {

// The run's name of a journal file path; empty for an empty path.
std::wstring RunIdOf(const std::wstring& journalFile);

// The position in runs of the run named id; runs.size() when none is.
size_t FindRun(const std::vector<JournalRun>& runs, const std::wstring& id);

// One line of /undo /list: name, date, problem (its name and title), the
// number of changes, and whether it was undone; with a line end.
std::wstring RunListLine(const JournalRun& run);

// The run's changes in plain words, one indented line each, in the order
// they were made.
std::wstring ChangeLines(const ChangeRun& run, const wchar_t* indent);

// What an undo of run did: each change taken back, the summary with what could
// not be restored, and what cannot be undone; indented, with line ends.
std::wstring UndoReport(const ChangeRun& run, const UndoOutcome& outcome);

}  // namespace omk
