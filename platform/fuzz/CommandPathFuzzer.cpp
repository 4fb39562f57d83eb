// Recorded program paths come from the service database and startup entries
// that any installed program may write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CommandPath.h"
#include "platform/EnvironmentStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  omk::CleanCommandPath(text);
  omk::NormalizeServiceImagePath(text, L"C:\\Windows", L"C:\\Windows", L"C:\\Windows");
  omk::TEnvironmentStrings table;
  table.Add(L"windir", L"%windir%\\x");
  table.Add(L"", L"empty");
  table.Expand(text);
  return 0;
}
