/*
 * Exposes the system report and its single readings as free functions, each building a fresh
 * WinSystemQueries and passing it, or one of its values, to the matching formatting function.
 */
#include "forum/untCpuInfo.h"

#include "forum/WinSystemQueries.h"

namespace omk {

void AppendSystemReport(std::vector<std::wstring>* lines) { BuildSystemReport(WinSystemQueries(), lines); }
std::wstring GetWindowsName() { return WindowsName(WinSystemQueries()); }
std::wstring GetServicePackText() { return ServicePackText(WinSystemQueries()); }
std::wstring GetPhysicalMemoryText() { return PhysicalMemoryText(WinSystemQueries().TotalPhysicalMemory()); }
std::wstring GetCpuBrand() { return CpuBrandText(WinSystemQueries().CpuBrandBytes()); }
// Calls the overload that takes the queries object, not itself.
bool IsWorkstation() { return IsWorkstation(WinSystemQueries()); }

}  // namespace omk
