// Fuzzes the readers of values that come from files a user or an
// organisation may edit: language-code lists, character-set names
// and server addresses. None may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/LangCodes.h"
#include "platform/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  omk::CharsetFromName(text);
  size_t half = text.size() / 2;
  omk::LangCodeListServes(text.substr(0, half), text.substr(half));
  omk::ApplyServerOverrides(omk::BuildServerSettings(), [&](const wchar_t*, const wchar_t*) {
    return std::optional<std::wstring>(text);
  });
  return 0;
}
