#pragma once
// The real answers of the running Windows for the system report.
#include "forum/SystemReport.h"

namespace omk {

class WinSystemQueries : public SystemQueries {
 public:
  std::wstring ProductName() const override;
  bool Is64BitWindows() const override;
  OsVersion Version() const override;
  std::wstring WindowsFolder() const override;
  uint64_t TotalPhysicalMemory() const override;
  std::string CpuBrandBytes() const override;
  bool IsFixedDrive(wchar_t letter) const override;
  bool DiskSize(wchar_t letter, DiskGeometry* geometry) const override;
  uint32_t BrowserEngineVersionMS() const override;
  std::wstring DecimalSeparator() const override;
};

}  // namespace omk
