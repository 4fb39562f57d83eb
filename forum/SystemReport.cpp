/*
 * Turns the answers of a SystemQueries into the text lines of the system report. WindowsName
 * prefers the registry's product name; otherwise it derives a name from the platform and version
 * numbers through Win9xWord or NtWord. BuildSystemReport then appends the operating system,
 * Windows folder, memory, CPU, fixed drive and browser engine lines, in that order.
 */
#include "forum/SystemReport.h"

#include <cmath>
#include <cstdio>

namespace omk {
namespace {

std::wstring Trim(const std::wstring& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= L' ') ++b;
  while (e > b && s[e - 1] <= L' ') --e;
  return s.substr(b, e - b);
}

std::wstring MajorMinor(const OsVersion& v) { return std::to_wstring(v.major) + L"." + std::to_wstring(v.minor); }

std::wstring Bitness(const SystemQueries& q) { return q.Is64BitWindows() ? L" (64 bit) " : L" (32 bit) "; }

std::wstring Win9xWord(const OsVersion& v) {
  std::wstring sp = Trim(v.servicePack);
  if (v.minor < 10) return sp == L"B" ? L"95 OSR 2" : L"95";
  if (v.minor < 90) return sp == L"A" ? L"98 SE" : L"98";
  if (v.minor == 90) return L"ME";
  return MajorMinor(v);
}

// Versions not named here fall back to major.minor, so 10.0 gives "10.0"; workstation picks
// between the client and server names for 5.2 and 6.x.
std::wstring NtWord(const OsVersion& v, bool workstation) {
  if (v.major == 4) return L"NT 4.0";
  if (v.major == 5) {
    switch (v.minor) {
      case 0: return L"2000";
      case 1: return L"XP";
      case 2: return workstation ? L"XP" : L"2003";
      default: return MajorMinor(v);
    }
  }
  if (v.major == 6) {
    switch (v.minor) {
      case 0: return workstation ? L"Vista" : L"Server 2008";
      case 1: return workstation ? L"7" : L"Server 2008 R2";
      case 2: return workstation ? L"8" : L"Server 2010 R1";
      case 3: return workstation ? L"8.1" : L"";
      default: return MajorMinor(v);
    }
  }
  return MajorMinor(v);
}

}  // namespace

std::wstring ServicePackText(const SystemQueries& q) {
  OsVersion v = q.Version();
  return v.ok ? Trim(v.servicePack) : std::wstring();
}

bool IsWorkstation(const SystemQueries& q) {
  OsVersion v = q.Version();
  // A failed extended query counts as not a workstation.
  return v.extendedOk && v.productType == 1;
}

std::wstring WindowsName(const SystemQueries& q) {
  std::wstring product = q.ProductName();
  // A readable product name wins over every version rule.
  if (!product.empty()) return product + Bitness(q) + ServicePackText(q);
  OsVersion v = q.Version();
  std::wstring name = L"Microsoft Windows ";
  if (v.platformId == 1) {
    name += Win9xWord(v);
  } else if (v.platformId == 2) {
    name += NtWord(v, IsWorkstation(q)) + Bitness(q) + ServicePackText(q);
  }
  return name + L"  " + ServicePackText(q);
}

std::wstring PhysicalMemoryText(uint64_t bytes) {
  // llround rounds half away from zero: 8589934592 bytes give "8192 MB", and 1.5 MiB gives "2 MB".
  double mib = static_cast<double>(bytes) / 1024.0 / 1024.0;
  return std::to_wstring(std::llround(mib)) + L" MB";
}

std::wstring CpuBrandText(const std::string& bytes) {
  std::wstring out;
  for (size_t i = 0; i < bytes.size() && i < 48 && bytes[i] != '\0'; ++i)
    out += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));  // 8-bit text, Latin-1 widening
  return out;
}

std::wstring DriveLine(wchar_t letter, const DiskGeometry& g, const std::wstring& decimalSeparator) {
  double gb = static_cast<double>(g.totalClusters) / 1024 / 1024 / 1024 * g.sectorsPerCluster * g.bytesPerSector;
  char buf[64];
  // snprintf follows the C locale, which may write ',' or '.'; the loop below replaces either with
  // the user's separator, so 465.757 with "," gives "465,76".
  std::snprintf(buf, sizeof buf, "%.2f", gb);
  std::wstring number;
  for (const char* p = buf; *p; ++p) {
    if (*p == '.' || *p == ',')
      number += decimalSeparator;
    else
      number += static_cast<wchar_t>(*p);
  }
  return std::wstring(1, letter) + L": " + number + L" GB";
}

void BuildSystemReport(const SystemQueries& q, std::vector<std::wstring>* lines) {
  // A null list is ignored; lines are appended after whatever the vector already holds.
  if (!lines) return;
  lines->push_back(L"Operating system:" + WindowsName(q));
  lines->push_back(L"System root: " + q.WindowsFolder());
  lines->push_back(L"Available physical memory: " + PhysicalMemoryText(q.TotalPhysicalMemory()));
  lines->push_back(L"CPU: " + CpuBrandText(q.CpuBrandBytes()));
  lines->push_back(L"Drive Info:");
  // A and B are never queried; a drive is listed only when it is fixed and its size query
  // succeeds.
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
    DiskGeometry g;
    if (q.IsFixedDrive(letter) && q.DiskSize(letter, &g)) lines->push_back(DriveLine(letter, g, q.DecimalSeparator()));
  }
  uint32_t ms = q.BrowserEngineVersionMS();
  // The high 16 bits are the major number and the low 16 the minor; 0 gives "0.0".
  lines->push_back(L"Internet Explorer: " + std::to_wstring(ms >> 16) + L"." + std::to_wstring(ms & 0xFFFF));
}

}  // namespace omk
