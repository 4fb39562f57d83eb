/*
 * Decodes URL-encoded form bodies and query strings into an ordered list of name/value pairs, then
 * looks fields up by exact name. DecodeForm splits the text and passes both halves of each piece
 * through Unescape. FieldValue and HasField scan the list linearly, so with duplicate names the
 * first one wins.
 */
#include "devserver/FormFields.h"

namespace omk::dev {
namespace {

// Returns -1 for anything that is not a hex digit; both letter cases are accepted.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Example: "a%2Fb+c" becomes "a/b c". A "%" at the end or before a non-hex character is copied as
// is, and decoded bytes need not form valid UTF-8.
std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

FormFields DecodeForm(const std::string& body) {
  FormFields fields;
  size_t start = 0;
  // Using "<=" lets the text after the last "&" be read. start = end + 1 then passes the size and
  // ends the loop. Example: "a=1&&b" gives ("a","1") and ("b","").
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string piece = body.substr(start, end - start);
    if (!piece.empty()) {
      size_t eq = piece.find('=');
      if (eq == std::string::npos)
        fields.emplace_back(Unescape(piece), std::string());
      else
        fields.emplace_back(Unescape(piece.substr(0, eq)), Unescape(piece.substr(eq + 1)));
    }
    start = end + 1;
  }
  return fields;
}

std::string FieldValue(const FormFields& fields, const std::string& name, const std::string& def) {
  for (const auto& f : fields)
    if (f.first == name) return f.second;
  return def;
}

bool HasField(const FormFields& fields, const std::string& name) {
  for (const auto& f : fields)
    if (f.first == name) return true;
  return false;
}

}  // namespace omk::dev
