/*
 * Deletes files after recording each one in the current run's journal, with a backup copy when the
 * journal has room for it. DeleteTree walks a folder recursively and passes each file to
 * JournaledDeleteFile, so every file is recorded one by one.
 */
#include "repair/JournaledFiles.h"

#include <windows.h>

#include "platform/PathText.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "repair/ChangeJournal.h"

namespace omk {
namespace {

bool FileSize(const std::wstring& path, uint64_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  // For example, high 1 and low 5 give 4294967301.
  size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

bool DeleteTree(const std::wstring& folder, int depth) {
  // Limits recursion, so a very deep tree fails instead of exhausting the stack.
  if (depth > 256) return false;
  const std::wstring base = IncludeBackslash(folder);
  WIN32_FIND_DATAW found;
  UniqueFindHandle find(FindFirstFileW((base + L"*").c_str(), &found));
  // A folder that is already missing counts as emptied; any other failure to list it is false.
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
  bool all = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction or folder link points elsewhere: its files are not ours.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      // The recursive call comes first, so a failure in one place does not stop the walk over the
      // rest.
      all = DeleteTree(base + name, depth + 1) && all;
    } else {
      all = JournaledDeleteFile(base + name) && all;
    }
  } while (FindNextFileW(find.Get(), &found));
  return all;
}

}  // namespace

bool JournaledDeleteFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A missing file is already gone: true, with nothing recorded.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // Folders are refused; only files are recorded and deleted here.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  if (ChangeJournal* journal = CurrentJournal()) {
    ChangeEntry entry;
    entry.Kind = ChangeKind::File;
    entry.Path = path;
    // Without the size nothing is recorded, so nothing is deleted either.
    if (!FileSize(path, entry.Size)) return false;
    // When the size does not fit the journal's limits, no copy is made and the entry records the
    // file as not kept.
    if (journal->ReserveBackup(entry.Size)) {
      entry.Backup = journal->NewBackupName(L".bak");
      // A copy that cannot be made leaves the file recorded as not kept.
      if (entry.Backup.empty() || !CopyFileW(path.c_str(), (journal->BackupFolder() + entry.Backup).c_str(), TRUE))
        entry.Backup.clear();
    }
    // The entry must be in before the delete; if it cannot be written, the file stays.
    if (!journal->Append(entry)) return false;
  }
  return ForceDeleteFile(path);
}

bool JournaledDeleteFilesInTree(const std::wstring& folder) {
  if (folder.empty()) return false;
  return DeleteTree(folder, 0);
}

}  // namespace omk
