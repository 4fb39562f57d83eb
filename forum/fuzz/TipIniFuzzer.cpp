// "Tip.ini" as the main program reads it, from any bytes (any encoding).
#include <cstddef>
#include <cstdint>
#include <string>

#include "forum/TipDate.h"
#include "forum/TipIniFormat.h"
#include "platform/IniText.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::wstring text;
  if (!omk::DecodeBomText(bytes, text)) text = omk::Utf8ToWide(bytes);
  omk::IniText ini(text);
  omk::TipList list;
  omk::ReadTipList(ini, [](const std::wstring& date) { return omk::ParseShortDate(date, L"M/d/yyyy", 2026); }, &list);
  for (const auto& item : list)
    if (item->TipUrl.empty()) __builtin_trap();  // records without an address are dropped
  return 0;
}
