/*
 * Turns a signed byte count into text: below 1024 as grouped whole bytes, otherwise as a
 * one-decimal value in KB, MB or GB, with the unit chosen by comparing against powers of 1024.
 */
#include "platform/FormatSize.h"

namespace omk {
namespace {

// Whole number with "," between groups of three digits.
std::wstring Grouped(uint64_t value) {
  std::wstring digits = std::to_wstring(value);
  std::wstring out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // A comma goes in front before every third digit counted from the right, so 1234567 gives
    // "1,234,567".
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), L',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

// One decimal, rounded half away from zero, as the number-format patterns do.
std::wstring OneDecimal(int64_t bytes, double unit) {
  const bool negative = bytes < 0;
  const double value = (negative ? -static_cast<double>(bytes) : static_cast<double>(bytes)) / unit;
  // For 1536 bytes in KB: 1.5 * 10 + 0.5 = 15.5, cut to 15 tenths, giving "1.5".
  const uint64_t tenths = static_cast<uint64_t>(value * 10.0 + 0.5);
  std::wstring text = Grouped(tenths / 10) + L"." + std::to_wstring(tenths % 10);
  return negative ? L"-" + text : text;
}

}  // namespace

std::wstring FormatSize(int64_t bytes) {
  constexpr int64_t kKB = 1024, kMB = 1048576, kGB = 1073741824;
  if (bytes < kKB) {
    // Every negative count lands here, since all are below 1024; negating as unsigned keeps the
    // lowest int64 value from overflowing.
    if (bytes < 0) return L"-" + Grouped(0 - static_cast<uint64_t>(bytes)) + L" Bytes";
    return Grouped(static_cast<uint64_t>(bytes)) + L" Bytes";
  }
  if (bytes < kMB) return OneDecimal(bytes, kKB) + L" KB";
  // GB is the largest unit, so 2^40 bytes gives "1,024.0 GB".
  if (bytes >= kGB) return OneDecimal(bytes, kGB) + L" GB";
  return OneDecimal(bytes, kMB) + L" MB";
}

}  // namespace omk
