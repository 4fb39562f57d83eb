/*
 * Keeps one journal file per repair run, named by a UTC stamp, with a backup folder of the same
 * name beside it. ChangeJournal::Begin prunes old runs, then creates the file and writes its run
 * line. Append writes and flushes each entry, and NewBackupName and ReserveBackup hand out names
 * and count bytes for the run's copies. Finish closes the file and deletes a run that recorded no
 * entries. JournalScope sets the thread-local journal that CurrentJournal returns, and the reading
 * side lists stamp-named files, parses them with ParseRun and appends undo marks with
 * AppendJournalLine.
 */
#include "repair/ChangeJournal.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/DiagnosticLog.h"
#include "platform/PathText.h"
#include "platform/win/FileSystem.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

// Each thread has its own current journal, so repairs on different threads never see each other's;
// JournalScope saves and restores it so scopes can nest.
thread_local ChangeJournal* tCurrent = nullptr;

// Positions 8 and 15 are dashes and every other position is a digit.
constexpr size_t kStampLength = 19;  // "20261213-120003-123"

bool IsStampName(const std::wstring& name) {
  // Only the first 19 characters are checked, so "…-123.txt", "…-123-1.txt" and the backup folder
  // names all pass; callers check any suffix themselves.
  if (name.size() < kStampLength) return false;
  for (size_t i = 0; i < kStampLength; ++i) {
    const bool dash = i == 8 || i == 15;
    if (dash ? name[i] != L'-' : (name[i] < L'0' || name[i] > L'9')) return false;
  }
  return true;
}

// Days since 1970-01-01 of a stamp's date.
long DayNumber(const std::wstring& stamp) {
  // The month is counted from March so the leap day falls at the end of the year; only the date
  // digits are used. Example: "19700101" gives y 1969, era 4, yoe 369, doy 306, doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  const int y0 = std::stoi(stamp.substr(0, 4)), m = std::stoi(stamp.substr(4, 2)), d = std::stoi(stamp.substr(6, 2));
  const int y = y0 - (m <= 2);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097L + doe - 719468L;
}

}  // namespace

// Local time for the run line shown to people; file names use UTC (JournalStamp).
std::wstring JournalLocalTime() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t text[32];
  swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return text;
}

namespace {

// A short write counts as a failure, and the flush puts the bytes on the disk before the caller
// goes on to make the change.
bool WriteAndFlush(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(file);
}

// Whether the file's last byte is a line end (an empty file counts as ended).
bool EndsWithLineEnd(HANDLE file) {
  // Only the last byte is read; if the seek or read fails, this answers false so the caller adds a
  // line end to be safe.
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return true;
  LARGE_INTEGER at{};
  at.QuadPart = size.QuadPart - 1;
  char last = 0;
  DWORD read = 0;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, &last, 1, &read, nullptr)) return false;
  return read == 1 && last == '\n';
}

// Files or folders only, as asked, sorted by name; stamp names therefore come oldest first. An
// unreadable folder gives an empty list.
std::vector<std::wstring> NamesIn(const std::wstring& folder, bool folders) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  UniqueFindHandle find(FindFirstFileW((IncludeBackslash(folder) + L"*").c_str(), &data));
  if (!find) return names;
  do {
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring name = data.cFileName;
    if (isFolder == folders && name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find.Get(), &data));
  std::sort(names.begin(), names.end());
  return names;
}

// Only files directly inside are deleted; RemoveDirectoryW leaves the folder in place if anything
// else remains in it.
void RemoveBackupFolder(const std::wstring& folder) {
  for (const std::wstring& name : NamesIn(folder, false)) ForceDeleteFile(IncludeBackslash(folder) + name);
  RemoveDirectoryW(folder.c_str());
}

// 0 when the attributes cannot be read, so a missing file adds nothing to a run's size.
uint64_t FileBytes(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A run's file and the copies of its backup folder together.
uint64_t RunBytes(const std::wstring& folder, const std::wstring& stamp) {
  uint64_t total = FileBytes(folder + stamp + L".txt");
  // Files only; anything in subfolders of the backup folder is not counted.
  for (const std::wstring& name : NamesIn(folder + stamp, false)) total += FileBytes(folder + stamp + L"\\" + name);
  return total;
}

void RemoveRun(const std::wstring& folder, const std::wstring& stamp) {
  ForceDeleteFile(folder + stamp + L".txt");
  RemoveBackupFolder(folder + stamp);
}

}  // namespace

// UTC with zero-padded fields down to milliseconds, so names sort in time order.
std::wstring JournalStamp() {
  SYSTEMTIME t;
  GetSystemTime(&t);
  wchar_t text[32];
  swprintf(text, 32, L"%04u%02u%02u-%02u%02u%02u-%03u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
           t.wMilliseconds);
  return text;
}

bool ChangeJournal::Begin(const std::wstring& folder, const std::wstring& issue, const std::wstring& title,
                          const JournalLimits& limits) {
  const std::wstring dir = IncludeBackslash(folder);
  // A folder that already exists is fine.
  if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  // Kept for ReserveBackup. With the defaults, pruning keeps 29 old runs and at most 256 - 64 =
  // 192 MiB, leaving room for a full new run.
  limits_ = limits;
  // Room for the new run within the limits of runs and bytes.
  PruneJournalFolder(dir, std::max(limits.KeepRuns - 1, 0), limits.KeepDays, JournalStamp(),
                     limits.FolderLimit > limits.RunLimit ? limits.FolderLimit - limits.RunLimit : 0);
  const std::wstring stamp = JournalStamp();
  // Two runs in one millisecond get distinct names.
  for (int n = 0; n < 100 && !file_; ++n) {
    // Example: a second try with stamp "…-123" makes "…-123-1.txt", which IsStampName still
    // accepts; at most 100 tries.
    std::wstring name = stamp;
    if (n) name += L"-" + std::to_wstring(n);
    path_ = dir + name + L".txt";
    file_.Reset(CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    // CREATE_NEW fails with ERROR_FILE_EXISTS only on a taken name; any other error stops the
    // loop.
    if (!file_ && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!file_) {
    // Cleared so FilePath and BackupFolder are empty for a journal that did not start.
    path_.clear();
    return false;
  }
  // The run line comes first because ParseRun rejects a file that does not start with one; on
  // failure the file is closed and deleted.
  if (!WriteAndFlush(file_.Get(), EncodeRunLine(issue, title, JournalLocalTime()))) {
    file_.Reset();
    DeleteFileW(path_.c_str());
    path_.clear();
    return false;
  }
  return true;
}

bool ChangeJournal::Append(const ChangeEntry& entry) {
  // Without an open file (before Begin or after Finish) nothing is written and the caller must not
  // make the change.
  if (!file_) return false;
  if (WriteAndFlush(file_.Get(), EncodeEntryLine(entry))) {
    // Only written entries count; Finish uses the count to drop empty runs.
    ++entries_;
    return true;
  }
  LogDiagnostic(L"change journal", L"an entry could not be written to " + path_);
  return false;
}

std::wstring ChangeJournal::Finish() {
  // The handle is closed first so the file can be deleted below.
  file_.Reset();
  std::wstring path = std::move(path_);
  path_.clear();
  if (entries_ == 0 && !path.empty()) {
    // Dropping ".txt" gives the backup folder, so copies made for a run with no entries go too.
    RemoveBackupFolder(path.substr(0, path.size() - 4));
    DeleteFileW(path.c_str());
    path.clear();
  }
  entries_ = 0;
  return path;
}

std::wstring ChangeJournal::BackupFolder() const {
  // Example: "…\\20261213-120003-123.txt" gives "…\\20261213-120003-123\\"; empty when no run is
  // open.
  return path_.size() > 4 ? path_.substr(0, path_.size() - 4) + L"\\" : std::wstring();
}

std::wstring ChangeJournal::NewBackupName(const std::wstring& extension) {
  const std::wstring folder = BackupFolder();
  if (folder.empty()) return {};
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  for (;;) {
    wchar_t name[32];
    // The counter goes on across calls, giving "0001", "0002" and so on; a name already in the
    // folder is skipped.
    swprintf(name, 32, L"%04d", ++backups_);
    const std::wstring candidate = std::wstring(name) + extension;
    if (GetFileAttributesW((folder + candidate).c_str()) == INVALID_FILE_ATTRIBUTES) return candidate;
  }
}

bool ChangeJournal::ReserveBackup(uint64_t size) {
  // Nothing is given back once counted. Example with the defaults: a 20 MiB copy passes FileLimit
  // (16 MiB) and fails; after 60 MiB kept, a 5 MiB copy passes RunLimit (64 MiB) and fails.
  if (size > limits_.FileLimit || kept_ + size > limits_.RunLimit) return false;
  kept_ += size;
  return true;
}

ChangeJournal* CurrentJournal() { return tCurrent; }

// Saving the previous journal lets an inner scope restore the outer one when it ends.
JournalScope::JournalScope(ChangeJournal* journal) : previous_(tCurrent) { tCurrent = journal; }

JournalScope::~JournalScope() { tCurrent = previous_; }

std::wstring JournalRun::BackupFolder() const {
  return FilePath.size() > 4 ? FilePath.substr(0, FilePath.size() - 4) + L"\\" : std::wstring();
}

bool LoadJournalRun(const std::wstring& filePath, JournalRun& run) {
  std::string bytes;
  ChangeRun parsed;
  // On any read or parse failure run is left unchanged.
  if (!LoadFileBytes(filePath, bytes) || !ParseRun(bytes, parsed)) return false;
  run.FilePath = filePath;
  run.Run = std::move(parsed);
  return true;
}

std::vector<JournalRun> LoadJournalRuns(const std::wstring& folder) {
  std::vector<JournalRun> runs;
  const std::wstring dir = IncludeBackslash(folder);
  for (const std::wstring& name : NamesIn(dir, false)) {
    // Files that fail to load are skipped; the rest come in sorted name order, oldest first.
    if (!IsStampName(name) || name.size() < 4 || name.compare(name.size() - 4, 4, L".txt") != 0) continue;
    JournalRun run;
    if (LoadJournalRun(dir + name, run)) runs.push_back(std::move(run));
  }
  return runs;
}

bool AppendJournalLine(const std::wstring& filePath, const std::string& line) {
  // OPEN_EXISTING never creates a run file; read access is needed to look at the last byte.
  UniqueHandle file(CreateFileW(filePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const bool ended = EndsWithLineEnd(file.Get());
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file.Get(), zero, nullptr, FILE_END)) return false;
  // A line cut short is ended first, so it is decoded as a line of its own apart from the new
  // line.
  return WriteAndFlush(file.Get(), ended ? line : "\n" + line);
}

void PruneJournalFolder(const std::wstring& folder, int keepRuns, int keepDays, const std::wstring& nowUtc,
                        uint64_t keepBytes) {
  const std::wstring dir = IncludeBackslash(folder);
  // A run is its file; a backup folder without a file is left over from a
  // run whose file was removed, and goes too.
  std::vector<std::wstring> stamps;
  // Collected in sorted order, which the binary_search below needs.
  for (const std::wstring& name : NamesIn(dir, false))
    if (IsStampName(name) && name.size() > 4 && name.compare(name.size() - 4, 4, L".txt") == 0)
      stamps.push_back(name.substr(0, name.size() - 4));
  for (const std::wstring& name : NamesIn(dir, true))
    if (IsStampName(name) && !std::binary_search(stamps.begin(), stamps.end(), name)) RemoveBackupFolder(dir + name);
  // Without a valid stamp for now, only the leftover backup folders are removed.
  if (!IsStampName(nowUtc)) return;
  const long today = DayNumber(nowUtc);
  std::vector<std::wstring> kept;
  for (const std::wstring& stamp : stamps) {
    // Example: with now 2026-12-13 and keepDays 60, a run of 2026-10-13 (61 days) is removed and
    // one of 2026-10-14 (60 days) is kept.
    if (keepDays >= 0 && today - DayNumber(stamp) > keepDays)
      RemoveRun(dir, stamp);
    else
      kept.push_back(stamp);
  }
  // A negative keepRuns counts as 0, which removes every run.
  const size_t limit = static_cast<size_t>(std::max(keepRuns, 0));
  size_t first = 0;
  // The oldest runs go first: with 32 kept and a limit of 29, kept[0] to kept[2] are removed and
  // first becomes 3.
  for (; first + limit < kept.size(); ++first) RemoveRun(dir, kept[first]);
  uint64_t total = 0;
  std::vector<uint64_t> sizes;
  // sizes starts at kept[first], hence sizes[i - first] below.
  for (size_t i = first; i < kept.size(); ++i) {
    sizes.push_back(RunBytes(dir, kept[i]));
    total += sizes.back();
  }
  // The oldest remaining runs go until the total is at most keepBytes.
  for (size_t i = first; i < kept.size() && total > keepBytes; ++i) {
    RemoveRun(dir, kept[i]);
    total -= sizes[i - first];
  }
}

}  // namespace omk
