#pragma once
// Reading a file's version information.
#include <windows.h>

#include <string>

#include "platform/FileInfo.h"

namespace omk {

// Fills info from the file's version resource; field names one more text to
// read into info.Other. On 64-bit Windows a failed read is tried again with
// file system redirection off. False (info unchanged) when there is none.
bool ReadFileVersionInfo(const std::wstring& path, TFileInfo& info, const std::wstring& field = std::wstring());
// The fixed part of the version information; false (fixed unchanged) when
// the file has none.
bool ReadFixedFileInfo(const std::wstring& path, VS_FIXEDFILEINFO& fixed);

}  // namespace omk
