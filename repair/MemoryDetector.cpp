// The memory in use, given as evidence only: a full memory is no fault by
// itself, so the memory repair's problem is never judged present or absent.
#include <windows.h>

#include <string>

#include "repair/Detectors.h"

namespace omk {

Detection DescribeMemoryLoad() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return {DetectState::Unknown, L"The memory in use cannot be read."};
  return {DetectState::Unknown, std::to_wstring(status.dwMemoryLoad) +
                                    L"% of the memory is in use; whether that slows this PC cannot be told."};
}

}  // namespace omk
