#pragma once
// The system report of a forum question: Windows edition, Windows folder,
// memory, processor, fixed drives and the browser engine's version.
#include <string>
#include <vector>

namespace omk {

// Appends the report's lines to lines; nothing when lines is null.
void AppendSystemReport(std::vector<std::wstring>* lines);
std::wstring GetWindowsName();
std::wstring GetServicePackText();
std::wstring GetPhysicalMemoryText();
std::wstring GetCpuBrand();
bool IsWorkstation();

}  // namespace omk
