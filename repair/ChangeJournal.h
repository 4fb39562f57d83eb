#pragma once
// The change journal of repair runs: one file per run in the journal folder
// ("Changes" in the data folder), named after the moment the run began
// (UTC, "20261213-120003-123.txt", so that names sort by time), and beside it
// the run's backup folder of the same name without ".txt", which holds what
// the run took away: files, shortcuts and copies of registry key trees.
//
// Each entry is appended and flushed to the disk before the change it
// records is made, so a crash or a power cut at any moment leaves every
// earlier entry readable (ChangeRecord.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "repair/ChangeRecord.h"

namespace omk {

// The journal folder's limits; old runs beyond them are removed when a new
// run begins. Config.ini [Changes] KeepRuns and KeepDays.
struct JournalLimits {
  int KeepRuns = 30;   // at most this many runs, the new one included
  int KeepDays = 60;   // runs that began longer ago are removed
  uint64_t FileLimit = 16ull << 20;  // a larger file is recorded as not kept
  uint64_t RunLimit = 64ull << 20;   // all copies of one run together
  uint64_t FolderLimit = 256ull << 20;  // the whole folder: the oldest runs go first
};

class ChangeJournal {
 public:
  ChangeJournal() = default;
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  // Removes runs beyond the limits and starts the file of a new run with its
  // run line. False when the file could not be made: nothing is recorded then.
  bool Begin(const std::wstring& folder, const std::wstring& issue, const std::wstring& title,
             const JournalLimits& limits = {});
  bool Started() const { return file_.Valid(); }
  const std::wstring& FilePath() const { return path_; }
  const JournalLimits& Limits() const { return limits_; }

  // Appends one entry and flushes it. False when it could not be written:
  // the change must not be made then.
  bool Append(const ChangeEntry& entry);

  // Closes the run's file and returns its path; a run that recorded nothing
  // is removed (empty).
  std::wstring Finish();

  // A new file name in the run's backup folder (made on first use) with the
  // given extension; empty when the folder cannot be made.
  std::wstring NewBackupName(const std::wstring& extension);
  std::wstring BackupFolder() const;
  // Counts bytes kept for this run; false (nothing counted) when size would
  // pass the per-file or per-run limit.
  bool ReserveBackup(uint64_t size);

 private:
  std::wstring path_;
  UniqueHandle file_;
  JournalLimits limits_;
  int backups_ = 0;
  int entries_ = 0;
  uint64_t kept_ = 0;
};

// The journal of the repair that runs on the calling thread; null when none.
ChangeJournal* CurrentJournal();

// Makes journal the calling thread's journal until the scope ends.
class JournalScope {
 public:
  explicit JournalScope(ChangeJournal* journal);
  ~JournalScope();
  JournalScope(const JournalScope&) = delete;
  JournalScope& operator=(const JournalScope&) = delete;

 private:
  ChangeJournal* previous_;
};

// One run's file as read back.
struct JournalRun {
  std::wstring FilePath;
  ChangeRun Run;
  std::wstring BackupFolder() const;  // with a trailing backslash
};

// Every readable run of the folder, oldest first.
std::vector<JournalRun> LoadJournalRuns(const std::wstring& folder);
bool LoadJournalRun(const std::wstring& filePath, JournalRun& run);

// Appends a line to an existing run's file (an undo's marks), after ending a
// line that was cut short. False when it could not be written.
bool AppendJournalLine(const std::wstring& filePath, const std::string& line);

// Removes the runs (file and backup folder) beyond the limits: runs that
// began more than keepDays before nowUtc ("20261213-120003"; a negative
// keepDays keeps runs of any age), then the oldest until at most keepRuns
// remain and they take at most keepBytes together. Files of other names are
// left alone.
void PruneJournalFolder(const std::wstring& folder, int keepRuns, int keepDays, const std::wstring& nowUtc,
                        uint64_t keepBytes = UINT64_MAX);

// "20261213-120003-123" for the current UTC time.
std::wstring JournalStamp();
// "2026-12-13 12:00:03" for the current local time.
std::wstring JournalLocalTime();

}  // namespace omk
