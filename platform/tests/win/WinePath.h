#pragma once
// A path of the build as the programs under Wine see it (drive Z:).
#include <string>

namespace omk::test {

inline std::wstring WinePath(const char* linux_path) {
  std::wstring path = L"Z:";
  for (const char* p = linux_path; *p; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

}  // namespace omk::test
