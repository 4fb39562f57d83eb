/*
 * Checks the reply-check service's file by its attributes before reading it whole and parsing its
 * lines.
 */
#include "forum/PendingRepliesFile.h"

#include <windows.h>

#include "platform/win/TextFile.h"

namespace omk {
namespace {

constexpr DWORD kPendingRepliesMaxLength = 1 << 20;

}  // namespace

bool LoadPendingReplies(const std::wstring& dataFolder, std::vector<PendingReply>* replies) {
  const std::wstring path = dataFolder + L"TmpNewTips.txt";
  WIN32_FILE_ATTRIBUTE_DATA info{};
  // A directory, or a file larger than 1 << 20 bytes (including any whose size needs the high
  // word), is refused without being read.
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || info.nFileSizeHigh != 0 ||
      info.nFileSizeLow > kPendingRepliesMaxLength)
    return false;
  std::string bytes;
  if (!LoadFileBytes(path, bytes)) return false;
  *replies = ParsePendingReplies(bytes);
  return true;
}

}  // namespace omk
