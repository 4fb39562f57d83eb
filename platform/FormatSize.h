#pragma once
#include <cstdint>
#include <string>

namespace omk {

// A byte count for people: "1,023 Bytes", "1.5 KB", "12.0 MB", "2.3 GB".
std::wstring FormatSize(int64_t bytes);

}  // namespace omk
