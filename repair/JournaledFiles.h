#pragma once
// File and shortcut removals of the repairs. A file is copied into the run's
// backup folder (ChangeJournal.h) and recorded before it is deleted; a file
// above the journal's size limits is recorded as not kept and deleted all the
// same. Without a journal the calls only delete. When the entry cannot be
// written nothing is deleted (false).
#include <string>

namespace omk {

// As ForceDeleteFile: true when the file is gone or never existed.
bool JournaledDeleteFile(const std::wstring& path);
// As DeleteFilesInTree: every file below folder, folders stay, links to
// elsewhere are not entered. True when every file went.
bool JournaledDeleteFilesInTree(const std::wstring& folder);

}  // namespace omk
