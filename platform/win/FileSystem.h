#pragma once
// Files and folders, seen through the file system redirection of 64-bit
// Windows where that matters.
#include <string>

#include "platform/PathText.h"

namespace omk {

// Turns file system redirection off for the calling thread (64-bit Windows
// only) until the object ends; the state saved by the disabling call is
// restored then, on the same thread.
class FsRedirectionOff {
 public:
  FsRedirectionOff();
  ~FsRedirectionOff();
  FsRedirectionOff(const FsRedirectionOff&) = delete;
  FsRedirectionOff& operator=(const FsRedirectionOff&) = delete;

 private:
  void* old_ = nullptr;
  bool disabled_ = false;
};

// The paired calls behind FsRedirectionOff; elsewhere they do nothing.
bool DisableFsRedirection(void** old);
bool RevertFsRedirection(void* old);

// Whether path names a file (not a folder) that this process sees; false for
// an empty path.
bool IsRegularFile(const std::wstring& path);
// Whether path names a folder that this process sees.
bool IsFolder(const std::wstring& path);
// Whether the last part of path is a junction, symbolic link or other
// reparse point (a trailing backslash is ignored); false when it is missing.
bool IsLink(const std::wstring& path);
// Whether a file or folder exists, also behind redirection; a path without an
// extension is also tried with ".exe", ".com", ".bat", ".cmd" and ".dll".
bool FileExistsEx(const std::wstring& path);
// Deletes one file even when it is read-only; true when it is gone or never existed.
bool ForceDeleteFile(const std::wstring& path);
// Deletes every file in folder and all its subfolders; the folders stay.
// Folders that are links to elsewhere are not entered. True when every file went.
bool DeleteFilesInTree(const std::wstring& folder);
// The Windows folder without a trailing backslash.
std::wstring WindowsFolder();
// The path of a shell special folder (CSIDL number), or empty.
std::wstring SpecialFolder(int csidl);

}  // namespace omk
