#pragma once
// The version information of a program file.
#include <cstdint>
#include <string>

namespace omk {

struct TFileInfo {
  std::wstring CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTrademarks,
      OriginalFileName, ProductName, ProductVersion, Comments;
  // The fixed part, as the file stores it.
  uint32_t Signature = 0, StrucVersion = 0, FileVersionMS = 0, FileVersionLS = 0, ProductVersionMS = 0,
           ProductVersionLS = 0, FileFlagsMask = 0, FileFlags = 0, FileOS = 0, FileType = 0, FileSubtype = 0,
           FileDateMS = 0, FileDateLS = 0;
  // The value of the field the caller asked for by name, if any.
  std::wstring Other;
};

// Whether readable version information marks a file as part of Windows: no
// company, copyright or trademark at all, or one of them naming the maker of
// Windows, or a trademark naming the service host.
bool VersionInfoCountsAsMicrosoft(const TFileInfo& info);

}  // namespace omk
