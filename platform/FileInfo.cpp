/*
 * Decides from the text fields of a file's version information whether it counts as a Windows
 * file, comparing trimmed, case-folded copies of those fields.
 */
#include "platform/FileInfo.h"

#include "platform/TextCase.h"

namespace omk {

bool VersionInfoCountsAsMicrosoft(const TFileInfo& info) {
  const std::wstring company = FoldCase(TrimText(info.CompanyName));
  const std::wstring copyright = FoldCase(TrimText(info.LegalCopyright));
  const std::wstring trademarks = FoldCase(TrimText(info.LegalTrademarks));
  // A file whose three fields are all empty or blank counts as part of Windows.
  if (company.empty() && copyright.empty() && trademarks.empty()) return true;
  const std::wstring maker = L"microsoft corporation";
  if (company.find(maker) != std::wstring::npos || copyright.find(maker) != std::wstring::npos ||
      trademarks.find(maker) != std::wstring::npos)
    return true;
  return trademarks.find(L"svchost") != std::wstring::npos;
}

}  // namespace omk
