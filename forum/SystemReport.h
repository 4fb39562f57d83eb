#pragma once
// The system report sent with a forum question, built from answers of the
// system that come through SystemQueries, so every naming rule can be tested
// with given answers and the real queries stay a thin layer.
#include <cstdint>
#include <string>
#include <vector>

namespace omk {

struct OsVersion {
  bool ok = false;  // the version query succeeded
  uint32_t platformId = 0;  // 1: Windows 9x, 2: NT
  uint32_t major = 0;
  uint32_t minor = 0;
  std::wstring servicePack;  // the query's service-pack field, untrimmed
  bool extendedOk = false;   // the extended query (product type) succeeded
  uint8_t productType = 0;   // 1 workstation, 2 domain controller, 3 server
};

struct DiskGeometry {
  uint32_t sectorsPerCluster = 0;
  uint32_t bytesPerSector = 0;
  uint32_t totalClusters = 0;
};

class SystemQueries {
 public:
  virtual ~SystemQueries() = default;
  // "ProductName" of the current version key, text values only; empty when unreadable.
  virtual std::wstring ProductName() const = 0;
  virtual bool Is64BitWindows() const = 0;
  virtual OsVersion Version() const = 0;
  // "%windir%" expanded; the unexpanded text when expansion fails.
  virtual std::wstring WindowsFolder() const = 0;
  virtual uint64_t TotalPhysicalMemory() const = 0;
  // The 48 bytes of the three brand-string leaves.
  virtual std::string CpuBrandBytes() const = 0;
  virtual bool IsFixedDrive(wchar_t letter) const = 0;
  virtual bool DiskSize(wchar_t letter, DiskGeometry* geometry) const = 0;
  // Most significant half of the browser engine's file version, 0 without version info.
  virtual uint32_t BrowserEngineVersionMS() const = 0;
  // The user's decimal separator.
  virtual std::wstring DecimalSeparator() const = 0;
};

std::wstring ServicePackText(const SystemQueries& q);
bool IsWorkstation(const SystemQueries& q);
std::wstring WindowsName(const SystemQueries& q);
// The installed memory in MiB, rounded, and " MB".
std::wstring PhysicalMemoryText(uint64_t bytes);
// The brand bytes up to the first zero, blanks kept.
std::wstring CpuBrandText(const std::string& bytes);
// "C: 465.76 GB" with the given decimal separator.
std::wstring DriveLine(wchar_t letter, const DiskGeometry& g, const std::wstring& decimalSeparator);
// Appends the report's lines in their order.
void BuildSystemReport(const SystemQueries& q, std::vector<std::wstring>* lines);

}  // namespace omk
