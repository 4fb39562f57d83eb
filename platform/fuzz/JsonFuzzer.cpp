// Feeds arbitrary bytes to the JSON parser and reads every value in every
// form, as the reply handlers do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Json.h"

namespace {

void Walk(const omk::JsonValue& value, int depth) {
  value.AsText(L"d");
  value.AsInteger(-1);
  value.AsInt64(-1);
  value.Dump(true);
  if (depth > 64) return;
  for (size_t i = 0; i < value.Count() && i < 64; ++i) Walk(value.At(i), depth + 1);
  for (const auto& name : value.MemberNames()) Walk(value[name], depth + 1);
  value["msg"].AsText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Walk(omk::JsonDocument::Parse(text).Root(), 0);
  Walk(omk::JsonDocument::ParseStrict(text).Root(), 0);
  return 0;
}
