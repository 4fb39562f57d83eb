/*
 * Picks the registry view flag from whether Windows is 64-bit, whether the 32-bit view is in use,
 * and the key path.
 */
#include "platform/RegistryView.h"

#include "platform/TextCase.h"

namespace omk {

uint32_t NativeViewFlag(bool isWin64, bool usesWow32View, const std::wstring& path) {
  if (!isWin64) return 0;
  // The path check ignores letter case.
  if (usesWow32View && ContainsNoCase(path, L"wow6432node")) return kViewFlag32;
  return kViewFlag64;
}

}  // namespace omk
