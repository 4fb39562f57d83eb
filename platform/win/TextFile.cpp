/*
 * Reads and writes whole files for the program's text and INI files. Loading reads the raw bytes,
 * then DecodeTextBytes uses a byte-order mark if there is one and otherwise the ANSI code page.
 * LoadIniTextFile passes the resulting text to IniText. Saving writes to a temporary file beside
 * the target, flushes it, and then moves it over the target.
 */
#include "platform/win/TextFile.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/IniText.h"
#include "platform/TextCodec.h"
#include "platform/win/Handles.h"

namespace omk {

std::wstring AnsiToWide(std::string_view bytes) {
  // MultiByteToWideChar takes an int length, so input longer than INT_MAX gives empty text, as
  // does empty input.
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  int length = static_cast<int>(bytes.size());
  // The first call only measures how many wide characters are needed; the second call fills a
  // buffer of exactly that size.
  int count = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  if (count <= 0) return {};
  std::wstring text(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), count);
  return text;
}

std::wstring DecodeTextBytes(std::string_view bytes) {
  std::wstring text;
  if (DecodeBomText(bytes, text)) return text;
  return AnsiToWide(bytes);
}

bool LoadFileBytes(const std::wstring& path, std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  // Text files of this program are small; anything past 256 MB is not one of them.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > (256LL << 20)) return false;
  std::string data(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < data.size()) {
    DWORD got = 0;
    // Because of the 256 MB cap, each remaining count fits in a DWORD.
    DWORD want = static_cast<DWORD>(data.size() - done);
    if (!ReadFile(file.Get(), data.data() + done, want, &got, nullptr)) return false;
    if (got == 0) break;  // the file shrank while being read
    done += got;
  }
  // After a short read, only the bytes actually read are kept.
  data.resize(done);
  bytes = std::move(data);
  return true;
}

bool SaveFileBytes(const std::wstring& path, std::string_view bytes) {
  // The temporary name sits in the target's folder, so the final move stays on the same volume.
  std::wstring temp = path + L".omk-new";
  {
    // Deleting a link removes the link, not what it points to.
    DeleteFileW(temp.c_str());
    // CREATE_NEW fails if anything reappeared at the name, and a share mode of 0 keeps others from
    // opening the file while it is being written.
    UniqueHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD wrote = 0;
      // WriteFile takes a DWORD count, so writes go in chunks of at most 1 GB; for example, 3 GB
      // is written in three calls.
      DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
      // A write that reports 0 bytes counts as a failure, so the loop cannot spin forever.
      if (!WriteFile(file.Get(), bytes.data() + done, want, &wrote, nullptr) || wrote == 0) {
        file.Reset();
        DeleteFileW(temp.c_str());
        return false;
      }
      done += wrote;
    }
    // Flushing before the move makes sure the data is on disk before the new file takes the
    // target's name.
    if (!FlushFileBuffers(file.Get())) {
      file.Reset();
      DeleteFileW(temp.c_str());
      return false;
    }
  }
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move has reached the disk.
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

bool LoadTextFile(const std::wstring& path, std::wstring& text) {
  std::string bytes;
  if (!LoadFileBytes(path, bytes)) return false;
  text = DecodeTextBytes(bytes);
  return true;
}

bool LoadIniTextFile(const std::wstring& path, IniText& ini) {
  std::wstring text;
  if (!LoadTextFile(path, text)) return false;
  ini.SetText(text);
  return true;
}

}  // namespace omk
