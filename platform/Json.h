#pragma once
// Read access to JSON replies and documents. Parsing never throws: text that
// is not JSON gives an invalid document whose values are all missing. Every
// read takes the caller's default when the value is missing or cannot be read
// in the asked form, whatever the JSON type of the value:
// - as text: a string as it stands, a number as its decimal text, true and
//   false as "true" and "false", an object or array as its compact JSON text;
//   null gives the default;
// - as an integer: a number (a fraction is cut off), a string holding a whole
//   number (decimal or "0x" hexadecimal), true as 1 and false as 0; anything
//   else, or a number out of range, gives the default.
// Values keep their document alive, so they may outlive the JsonDocument.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace omk {

class JsonValue {
 public:
  JsonValue() = default;  // missing

  bool Exists() const { return value_ != nullptr; }
  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;

  // A member of an object; missing when this is not an object or lacks it.
  JsonValue operator[](std::string_view member) const;
  JsonValue Member(std::string_view member) const { return (*this)[member]; }
  // An element of an array; missing when this is not an array or index is past the end.
  JsonValue At(size_t index) const;
  // Elements of an array or members of an object; 0 for anything else.
  size_t Count() const;
  // Member names of an object, in the order of the text.
  std::vector<std::string> MemberNames() const;

  std::wstring AsText(std::wstring_view defaultValue = {}) const;
  std::string AsUtf8(std::string_view defaultValue = {}) const;
  int64_t AsInt64(int64_t defaultValue = 0) const;
  int AsInteger(int defaultValue = 0) const;

  // Shorthands for a member of this object.
  std::wstring ReadText(std::string_view member, std::wstring_view defaultValue = {}) const {
    return (*this)[member].AsText(defaultValue);
  }
  int ReadInteger(std::string_view member, int defaultValue = 0) const {
    return (*this)[member].AsInteger(defaultValue);
  }
  int64_t ReadInt64(std::string_view member, int64_t defaultValue = 0) const {
    return (*this)[member].AsInt64(defaultValue);
  }

  // Compact JSON text (no indentation); with asciiOnly every non-ASCII
  // character is escaped as \uXXXX. Empty when the value is missing.
  std::string Dump(bool asciiOnly = false) const;

 private:
  friend class JsonDocument;
  JsonValue(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* value)
      : doc_(std::move(doc)), value_(value) {}

  std::shared_ptr<const nlohmann::json> doc_;
  const nlohmann::json* value_ = nullptr;
};

class JsonDocument {
 public:
  JsonDocument() = default;  // invalid

  // Parses UTF-8 text (a leading byte-order mark is skipped, malformed UTF-8
  // is read as U+FFFD, comments are allowed). Invalid JSON gives an invalid document.
  static JsonDocument Parse(std::string_view utf8);
  static JsonDocument Parse(std::wstring_view text);
  // Parses JSON as the standard defines it, nothing more: no comments, no byte-order
  // mark, valid UTF-8 only.
  static JsonDocument ParseStrict(std::string_view utf8);

  bool IsValid() const { return doc_ != nullptr; }
  bool IsObject() const { return Root().IsObject(); }
  JsonValue Root() const { return doc_ ? JsonValue(doc_, doc_.get()) : JsonValue(); }
  JsonValue operator[](std::string_view member) const { return Root()[member]; }

 private:
  explicit JsonDocument(std::shared_ptr<const nlohmann::json> doc) : doc_(std::move(doc)) {}
  std::shared_ptr<const nlohmann::json> doc_;
};

}  // namespace omk
