#include "platform/win/ProfileIniSave.h"

#include <windows.h>

#include "platform/win/Handles.h"

namespace omk {
namespace {

// The profile functions cache files: this writes a file's pending changes
// and makes the next reading look at the disk again.
void FlushProfileCache(const std::wstring& path) {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

bool FlushToDisk(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && FlushFileBuffers(file.Get());
}

}  // namespace

ProfileIniSave::ProfileIniSave(std::wstring path) : path_(std::move(path)), copy_(path_ + L".omk-new") {
  FlushProfileCache(path_);
  DeleteFileW(copy_.Path().c_str());
  if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
    started_ = GetLastError() == ERROR_FILE_NOT_FOUND;
  } else {
    started_ = CopyFileW(path_.c_str(), copy_.Path().c_str(), FALSE) != FALSE;
  }
  FlushProfileCache(copy_.Path());
}

ProfileIniSave::~ProfileIniSave() {
  if (committed_) return;
  FlushProfileCache(copy_.Path());
  DeleteFileW(copy_.Path().c_str());
}

bool ProfileIniSave::Commit() {
  if (!started_ || committed_) return false;
  FlushProfileCache(copy_.Path());
  if (GetFileAttributesW(copy_.Path().c_str()) == INVALID_FILE_ATTRIBUTES) {
    // Nothing was written: an empty file is what the values make.
    UniqueHandle created(CreateFileW(copy_.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created) return false;
  }
  if (!FlushToDisk(copy_.Path())) return false;
  // A reader (the reply-check service, the notifier) may hold the file for a moment.
  for (int attempt = 0; attempt < 10 && !committed_; ++attempt) {
    if (attempt > 0) Sleep(50);
    committed_ =
        MoveFileExW(copy_.Path().c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  FlushProfileCache(path_);
  return committed_;
}

}  // namespace omk
