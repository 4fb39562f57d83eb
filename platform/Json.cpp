/*
 * Wraps an nlohmann::json tree in a shared pointer held by the document and by every value taken
 * from it, so a value is a pointer into the tree plus a share of its ownership. Parse cleans the
 * text first and allows comments; ParseStrict hands the bytes to the parser as they are. Readers
 * check for a missing pointer and then for the JSON type, and fall back to the caller's default
 * instead of throwing; AsInteger goes through AsInt64 so both keep one set of range rules.
 */
#include "platform/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/TextCodec.h"
#include "platform/WholeNumber.h"
#include "platform/DiagnosticLog.h"

namespace omk {
namespace {

using nlohmann::json;

// Parses without exceptions; nlohmann reports failure as a discarded value.
void ParseWith(std::string_view utf8, bool ignoreComments, std::shared_ptr<const json>& out) {
  try {
    json parsed = json::parse(utf8.begin(), utf8.end(), nullptr, false, ignoreComments);
    // With exceptions turned off, a parse error yields a discarded value; out is then left as it
    // was, which is empty for every caller here.
    if (!parsed.is_discarded()) out = std::make_shared<const json>(std::move(parsed));
  } catch (...) {
    // Only allocation failure can get here; it counts as text that did not parse.
    LogCaughtException(L"JSON parse");
    out.reset();
  }
}

}  // namespace

JsonDocument JsonDocument::Parse(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  // Replies decoded elsewhere may carry malformed UTF-8, which the parser
  // would refuse as a whole; read each bad byte as U+FFFD instead.
  std::string clean = WideToUtf8(Utf8ToWide(utf8));
  std::shared_ptr<const json> doc;
  ParseWith(clean, true, doc);
  return JsonDocument(std::move(doc));
}

JsonDocument JsonDocument::Parse(std::wstring_view text) { return Parse(WideToUtf8(text)); }

JsonDocument JsonDocument::ParseStrict(std::string_view utf8) {
  std::shared_ptr<const json> doc;
  ParseWith(utf8, false, doc);
  return JsonDocument(std::move(doc));
}

bool JsonValue::IsNull() const { return value_ && value_->is_null(); }
bool JsonValue::IsObject() const { return value_ && value_->is_object(); }
bool JsonValue::IsArray() const { return value_ && value_->is_array(); }
bool JsonValue::IsString() const { return value_ && value_->is_string(); }
bool JsonValue::IsNumber() const { return value_ && value_->is_number(); }
bool JsonValue::IsBool() const { return value_ && value_->is_boolean(); }

JsonValue JsonValue::operator[](std::string_view member) const {
  if (!IsObject()) return {};
  auto it = value_->find(member);
  if (it == value_->end()) return {};
  // The returned value shares doc_, so the node it points to lives as long as any value does.
  return JsonValue(doc_, &*it);
}

JsonValue JsonValue::At(size_t index) const {
  if (!IsArray() || index >= value_->size()) return {};
  return JsonValue(doc_, &(*value_)[index]);
}

size_t JsonValue::Count() const { return (IsArray() || IsObject()) ? value_->size() : 0; }

std::vector<std::string> JsonValue::MemberNames() const {
  std::vector<std::string> names;
  if (!IsObject()) return names;
  for (auto it = value_->begin(); it != value_->end(); ++it) names.push_back(it.key());
  return names;
}

std::string JsonValue::AsUtf8(std::string_view defaultValue) const {
  if (!value_ || value_->is_null()) return std::string(defaultValue);
  // Strings are returned as stored; numbers, objects and arrays fall through to Dump, so 12 gives
  // "12" and [1,2] gives "[1,2]".
  if (value_->is_string()) return value_->get_ref<const std::string&>();
  if (value_->is_boolean()) return value_->get<bool>() ? "true" : "false";
  return Dump(false);
}

std::wstring JsonValue::AsText(std::wstring_view defaultValue) const {
  if (!value_ || value_->is_null()) return std::wstring(defaultValue);
  return Utf8ToWide(AsUtf8());
}

int64_t JsonValue::AsInt64(int64_t defaultValue) const {
  if (!value_) return defaultValue;
  switch (value_->type()) {
    case json::value_t::number_integer:
      return value_->get<int64_t>();
    case json::value_t::number_unsigned: {
      uint64_t u = value_->get<uint64_t>();
      // Unsigned values above INT64_MAX, such as 2^63, give the default rather than wrapping to a
      // negative number.
      return u <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(u) : defaultValue;
    }
    case json::value_t::number_float: {
      double d = value_->get<double>();
      // Within range, a fraction is cut off toward zero.
      if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return defaultValue;
      // d lies in [-2^63, 2^63) here, so the cast is defined; 3.9 gives 3 and -3.9 gives -3.
      return static_cast<int64_t>(d);
    }
    case json::value_t::boolean:
      return value_->get<bool>() ? 1 : 0;
    case json::value_t::string: {
      int64_t v = defaultValue;
      ParseWholeNumber64(Utf8ToWide(value_->get_ref<const std::string&>()), v);
      return v;
    }
    default:
      return defaultValue;
  }
}

int JsonValue::AsInteger(int defaultValue) const {
  if (!value_) return defaultValue;
  // Strings go straight to the 32-bit parser rather than through AsInt64.
  if (value_->is_string()) {
    int v = defaultValue;
    ParseWholeNumber(Utf8ToWide(value_->get_ref<const std::string&>()), v);
    return v;
  }
  // INT64_MIN marks "no value", so a real INT64_MIN also gives the default; it lies outside int
  // range anyway.
  constexpr int64_t kOutOfRange = INT64_MIN;
  int64_t v = AsInt64(kOutOfRange);
  // For 3000000000: it fits in int64 but exceeds INT32_MAX, so the default is returned.
  if (v == kOutOfRange || v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<int>(v);
}

std::string JsonValue::Dump(bool asciiOnly) const {
  if (!value_) return {};
  try {
    // An indent of -1 gives compact text, and error_handler_t::replace writes invalid UTF-8 in
    // strings as U+FFFD instead of throwing.
    return value_->dump(-1, ' ', asciiOnly, json::error_handler_t::replace);
  } catch (...) {
    LogCaughtException(L"JSON write");
    return {};
  }
}

}  // namespace omk
