/*
 * Checks the system report built from a SystemQueries object, using a fake whose answers each test
 * sets field by field. WindowsName, ServicePackText and IsWorkstation turn the version answers
 * into a Windows name, trying the product name before a table keyed on platform, major, minor and
 * product type. The smaller formatters turn memory, CPU brand bytes and drive geometry into text.
 * BuildSystemReport appends all of these as labelled lines, in a fixed order, to a list the caller
 * already holds.
 */
#include "forum/SystemReport.h"

#include <gtest/gtest.h>

#include <map>

namespace omk {
namespace {

// Answers as a given machine would give them.
struct FakeQueries : SystemQueries {
  std::wstring productName;
  bool is64 = false;
  OsVersion version;
  uint64_t memory = 0;
  std::string brand;
  std::map<wchar_t, DiskGeometry> fixed;  // fixed drives whose size query succeeds
  std::map<wchar_t, bool> fixedUnready;   // fixed drives whose size query fails
  std::map<wchar_t, DiskGeometry> other;  // optical, removable, network
  uint32_t browserMS = 0;
  std::wstring separator = L".";

  std::wstring ProductName() const override { return productName; }
  bool Is64BitWindows() const override { return is64; }
  OsVersion Version() const override { return version; }
  std::wstring WindowsFolder() const override { return L"C:\\windows"; }
  uint64_t TotalPhysicalMemory() const override { return memory; }
  std::string CpuBrandBytes() const override { return brand; }
  // Unready drives still count as fixed, so the report has to drop them on the failed size query
  // and not on the drive type; drives in other are never fixed.
  bool IsFixedDrive(wchar_t l) const override { return fixed.count(l) || fixedUnready.count(l); }
  // Looks in fixed first, then in other, and fails for any letter in fixedUnready or found in
  // neither map.
  bool DiskSize(wchar_t l, DiskGeometry* g) const override {
    auto it = fixed.find(l);
    if (it == fixed.end()) it = other.find(l);
    if (it == other.end() || fixedUnready.count(l)) return false;
    *g = it->second;
    return true;
  }
  uint32_t BrowserEngineVersionMS() const override { return browserMS; }
  std::wstring DecimalSeparator() const override { return separator; }
};

// Builds an NT-family answer (platform 2) whose basic and extended queries both succeeded, so
// product type and service pack are known.
OsVersion Nt(uint32_t major, uint32_t minor, uint8_t type, const wchar_t* sp = L"") {
  OsVersion v;
  v.ok = v.extendedOk = true;
  v.platformId = 2;
  v.major = major;
  v.minor = minor;
  v.productType = type;
  v.servicePack = sp;
  return v;
}

// Builds a 95/98/ME-family answer (platform 1, major 4) where only the basic query succeeded;
// extendedOk keeps its default.
OsVersion Win9x(uint32_t minor, const wchar_t* sp) {
  OsVersion v;
  v.ok = true;
  v.platformId = 1;
  v.major = 4;
  v.minor = minor;
  v.servicePack = sp;
  return v;
}

}  // namespace

TEST(SystemReportTest, ProductNameFromTheRegistryComesFirst) {
  FakeQueries q;
  q.productName = L"Windows 7 Ultimate";
  q.is64 = true;
  // The blanks around the service pack are trimmed away in the name.
  q.version = Nt(6, 1, 1, L" Service Pack 1 ");
  EXPECT_EQ(WindowsName(q), L"Windows 7 Ultimate (64 bit) Service Pack 1");
  q.version.servicePack = L"";
  q.is64 = false;
  // With no service pack, the blank that would come before it stays at the end.
  EXPECT_EQ(WindowsName(q), L"Windows 7 Ultimate (32 bit) ");
}

TEST(SystemReportTest, FallbackNamesForEveryVersion) {
  // Product types as Windows reports them: 1 workstation, 2 domain controller, 3 server.
  const uint8_t ws = 1, server = 3, dc = 2;
  struct Case {
    OsVersion version;
    bool is64;
    const wchar_t* name;
  } cases[] = {
      {Win9x(0, L" B"), false, L"Microsoft Windows 95 OSR 2  B"},
      {Win9x(0, L""), false, L"Microsoft Windows 95  "},
      {Win9x(10, L"A"), false, L"Microsoft Windows 98 SE  A"},
      {Win9x(10, L""), false, L"Microsoft Windows 98  "},
      {Win9x(90, L""), false, L"Microsoft Windows ME  "},
      {Win9x(95, L""), false, L"Microsoft Windows 4.95  "},
      {Nt(4, 0, ws, L"Service Pack 6"), false, L"Microsoft Windows NT 4.0 (32 bit) Service Pack 6  Service Pack 6"},
      {Nt(5, 0, ws, L"Service Pack 4"), false, L"Microsoft Windows 2000 (32 bit) Service Pack 4  Service Pack 4"},
      {Nt(5, 1, ws, L"Service Pack 3"), false, L"Microsoft Windows XP (32 bit) Service Pack 3  Service Pack 3"},
      {Nt(5, 2, ws, L""), true, L"Microsoft Windows XP (64 bit)   "},
      {Nt(5, 2, server, L""), false, L"Microsoft Windows 2003 (32 bit)   "},
      {Nt(5, 3, ws, L""), false, L"Microsoft Windows 5.3 (32 bit)   "},
      {Nt(6, 0, ws, L""), false, L"Microsoft Windows Vista (32 bit)   "},
      {Nt(6, 0, server, L""), true, L"Microsoft Windows Server 2008 (64 bit)   "},
      {Nt(6, 1, ws, L"Service Pack 1"), true, L"Microsoft Windows 7 (64 bit) Service Pack 1  Service Pack 1"},
      {Nt(6, 1, dc, L""), true, L"Microsoft Windows Server 2008 R2 (64 bit)   "},
      {Nt(6, 2, ws, L""), false, L"Microsoft Windows 8 (32 bit)   "},
      {Nt(6, 2, server, L""), true, L"Microsoft Windows Server 2010 R1 (64 bit)   "},
      {Nt(6, 3, ws, L""), true, L"Microsoft Windows 8.1 (64 bit)   "},
      {Nt(6, 3, server, L"SP9"), true, L"Microsoft Windows  (64 bit) SP9  SP9"},
      {Nt(6, 4, ws, L""), false, L"Microsoft Windows 6.4 (32 bit)   "},
      {Nt(10, 0, ws, L""), true, L"Microsoft Windows 10.0 (64 bit)   "},
      {OsVersion{}, false, L"Microsoft Windows   "},
  };
  // With no product name the table is used: 9x names carry no bit text and end in two blanks and
  // the service pack, NT names carry the bit text and then the service pack twice, versions not in
  // the table show as major.minor, and 6.3 on a server leaves the name part empty.
  for (const Case& c : cases) {
    FakeQueries q;
    q.version = c.version;
    q.is64 = c.is64;
    EXPECT_EQ(WindowsName(q), c.name) << c.version.platformId << " " << c.version.major << "." << c.version.minor;
  }
}

TEST(SystemReportTest, FailedQueriesGiveEmptyServicePackAndNoWorkstation) {
  FakeQueries q;
  q.version = Nt(5, 2, 1, L"Service Pack 2");
  q.version.extendedOk = false;  // the product type is unknown: a server name
  EXPECT_EQ(WindowsName(q), L"Microsoft Windows 2003 (32 bit) Service Pack 2  Service Pack 2");
  // With the basic query failed as well, the service pack text is empty and the machine is not
  // taken for a workstation.
  q.version.ok = false;
  EXPECT_EQ(ServicePackText(q), L"");
  EXPECT_FALSE(IsWorkstation(q));
}

TEST(SystemReportTest, MemoryCpuAndDrives) {
  // Bytes round to the nearest mebibyte: 2047 MiB plus 600 KiB rounds up to 2048, plus 400 KiB
  // stays at 2047.
  EXPECT_EQ(PhysicalMemoryText(8ull << 30), L"8192 MB");
  EXPECT_EQ(PhysicalMemoryText((2047ull << 20) + (600ull << 10)), L"2048 MB");
  EXPECT_EQ(PhysicalMemoryText((2047ull << 20) + (400ull << 10)), L"2047 MB");
  EXPECT_EQ(PhysicalMemoryText(0), L"0 MB");

  // Padded with NULs to 48 bytes; the text stops at the first NUL but keeps its leading and
  // trailing blanks, and 60 bytes are cut to 48 characters.
  std::string brand = "       Intel(R) Core(TM) i7 CPU  ";
  brand.resize(48, '\0');
  EXPECT_EQ(CpuBrandText(brand), L"       Intel(R) Core(TM) i7 CPU  ");
  EXPECT_EQ(CpuBrandText(std::string(60, 'x')), std::wstring(48, L'x'));

  // The three numbers multiply to the size in bytes: 8 × 512 × 122094591 = 500099444736, which is
  // 465.75 GiB to two decimals, written with the separator passed in.
  DiskGeometry g{8, 512, 122094591};  // 465.75 GiB
  EXPECT_EQ(DriveLine(L'C', g, L"."), L"C: 465.75 GB");
  EXPECT_EQ(DriveLine(L'D', g, L","), L"D: 465,75 GB");
  EXPECT_EQ(DriveLine(L'E', DiskGeometry{}, L","), L"E: 0,00 GB");
}

TEST(SystemReportTest, WholeReportInOrderWithOnlyFixedReadyDrives) {
  FakeQueries q;
  q.productName = L"Windows 7 Professional";
  q.is64 = true;
  q.version = Nt(6, 1, 1, L"Service Pack 1");
  q.memory = 8ull << 30;
  q.brand = "Some CPU";
  // 8 × 512 × 262144 is 2^30 bytes, so D: shows 1,00 GB; C: with 4096-byte units is eight times
  // that.
  q.fixed[L'D'] = DiskGeometry{8, 512, 262144};  // 1 GiB
  q.fixed[L'C'] = DiskGeometry{8, 4096, 262144};  // 8 GiB
  q.fixedUnready[L'F'] = true;
  q.other[L'E'] = DiskGeometry{1, 2048, 1000};  // a DVD: no line
  q.fixed[L'A'] = DiskGeometry{1, 512, 2880};   // never looked at
  // The high word is the major version and the low word the minor, giving 11.9600.
  q.browserMS = (11u << 16) | 9600u;
  q.separator = L",";  // a German user

  std::vector<std::wstring> lines{L"kept"};
  BuildSystemReport(q, &lines);
  // New lines follow the one already there; drives come out in letter order, only fixed ones whose
  // size query succeeded, with the user's comma as decimal separator.
  std::vector<std::wstring> expected{L"kept",
                                     L"Operating system:Windows 7 Professional (64 bit) Service Pack 1",
                                     L"System root: C:\\windows",
                                     L"Available physical memory: 8192 MB",
                                     L"CPU: Some CPU",
                                     L"Drive Info:",
                                     L"C: 8,00 GB",
                                     L"D: 1,00 GB",
                                     L"Internet Explorer: 11.9600"};
  EXPECT_EQ(lines, expected);
  BuildSystemReport(q, nullptr);  // nothing to append to: nothing happens
}

}  // namespace omk
