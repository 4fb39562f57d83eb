/*
 * Reads the file in 64 KiB chunks into the Md5 hasher until ReadFile reports zero bytes, then
 * returns the digest text.
 */
#include "platform/win/FileMd5.h"

#include <windows.h>

#include <vector>

#include "platform/Md5.h"
#include "platform/win/Handles.h"

namespace omk {

std::string Md5FileHex(const std::wstring& path) {
  // Sharing write access lets a file that another process is still writing be read.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
  Md5 md5;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD got = 0;
    // A read error midway gives empty, never a digest of part of the file.
    if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return {};
    if (got == 0) break;
    md5.Update(buffer.data(), got);
  }
  return md5.FinishHex();
}

}  // namespace omk
