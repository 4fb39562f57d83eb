/*
 * Percent-encodes the UTF-8 bytes one at a time, so é (C3 A9) becomes "%C3%A9". Encoded fields are
 * then joined with "=" and "&".
 */
#include "platform/http/FormEncoding.h"

namespace omk {

namespace {

bool StaysAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string FormUrlEncode(std::string_view utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // No byte takes more than three output characters, so this is enough for the whole result.
  out.reserve(utf8.size() * 3);
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (StaysAsIs(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string EncodeFormBody(const std::vector<FormField>& fields) {
  std::string body;
  for (const FormField& field : fields) {
    if (!body.empty()) body += '&';
    body += FormUrlEncode(field.name);
    body += '=';
    body += FormUrlEncode(field.value);
  }
  return body;
}

}  // namespace omk
