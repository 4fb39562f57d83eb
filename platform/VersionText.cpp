/*
 * Writes each number in decimal with std::to_wstring; minor 4 and release 12 run together as
 * "412".
 */
#include "platform/VersionText.h"

namespace omk {

std::wstring FormatVersionText(unsigned major, unsigned minor, unsigned release, unsigned build) {
  return std::to_wstring(major) + L"." + std::to_wstring(minor) + std::to_wstring(release) + L"." +
         std::to_wstring(build);
}

}  // namespace omk
