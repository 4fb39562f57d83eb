#include "platform/win/HeldFile.h"

#include "platform/win/FileSystem.h"

namespace omk {

namespace {

bool WriteNewFile(const std::wstring& path, const std::string& bytes) {
  // CREATE_NEW: a file or link someone placed at the path after the stale
  // file was removed is never written through.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && FlushFileBuffers(file.Get());
}

bool ReadsAs(HANDLE file, const std::string& bytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart != static_cast<LONGLONG>(bytes.size())) return false;
  std::string content(bytes.size(), '\0');
  DWORD read = 0;
  return ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
         read == content.size() && content == bytes;
}

}  // namespace

HeldFile::HeldFile(const std::wstring& path, const std::string& bytes) {
  if (!WriteNewFile(path, bytes)) {
    DeleteFileW(path.c_str());  // half a script must never run
    return;
  }
  // The tools open the file themselves, and Windows checks a program file
  // before it starts, both without write sharing: so the file is held by a
  // reading handle that denies writers and deleters. Opening it succeeds only
  // when nobody else has it open for writing, and what it reads must be what
  // was written: a change or swap in between is caught here.
  file_.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_ || !ReadsAs(file_.Get(), bytes)) {
    file_.Reset();
    return;
  }
  held_ = true;
}

bool RemoveStaleFile(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
    return true;
  return ForceDeleteFile(path) && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace omk
