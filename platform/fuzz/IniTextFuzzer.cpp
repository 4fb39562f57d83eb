// Feeds arbitrary bytes, decoded as a language or settings file would be, to
// the in-memory INI reader and reads back every section and key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/IniText.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::wstring text;
  if (!omk::DecodeBomText(bytes, text)) text = omk::Utf8ToWide(bytes);
  omk::WideToUtf8(text);
  omk::IniText ini(text);
  for (const auto& section : ini.ReadSections()) {
    for (const auto& key : ini.ReadSection(section)) {
      ini.ReadString(section, key, L"d");
      ini.ReadInteger(section, key, 0);
    }
  }
  return 0;
}
