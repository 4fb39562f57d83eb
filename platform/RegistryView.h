#pragma once
// Which registry view a key is opened in, so that the 32-bit program reaches
// the same keys as a 64-bit one would.
#include <cstdint>
#include <string>

namespace omk {

constexpr uint32_t kViewFlag64 = 0x0100;  // KEY_WOW64_64KEY
constexpr uint32_t kViewFlag32 = 0x0200;  // KEY_WOW64_32KEY

// No flag on 32-bit Windows; the 64-bit view on 64-bit Windows, except that a
// path naming "wow6432node" uses the 32-bit view where that node must not be
// named in the 64-bit view (Windows 6.0 and 5.2).
uint32_t NativeViewFlag(bool isWin64, bool usesWow32View, const std::wstring& path);

}  // namespace omk
