/*
 * Decodes request bodies strictly, so tests notice any departure from what the encoders must
 * produce. ParseFormBody splits on & and =, and DecodeComponent accepts only unreserved
 * characters, + for space, and upper-case %XX escapes of characters that needed escaping.
 * ParseMultipartBody walks from the opening delimiter and reads each part's header lines up to the
 * blank line, allowing only Content-Disposition and Content-Type. It takes the data up to the next
 * CR LF delimiter and succeeds only when the closing delimiter ends the body exactly. Any other
 * shape yields nullopt.
 */
#include "platform/http/tests/RequestBodyParser.h"

#include <cstring>

namespace omk::test {

namespace {

// Returns -1 for anything outside 0-9 and A-F, so the caller rejects the escape.
int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is refused on purpose
}

// The unreserved set here is letters, digits and * - . _. The '\0' test is needed because strchr
// would match the string's terminator for a zero character.
bool Unreserved(char c) {
  return (c != '\0' && std::strchr("*-._", c) != nullptr) || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

std::optional<std::string> DecodeComponent(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both hex digits must lie inside s: for "%4" (size 2), i + 2 = 2 >= 2, so it fails.
      if (i + 2 >= s.size()) return std::nullopt;
      const int hi = UpperHexValue(s[i + 1]);
      const int lo = UpperHexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      const char decoded = static_cast<char>(hi * 16 + lo);
      // An escape of a character that may stand bare is refused, e.g. %41 for A, or %20 for a
      // space, which must be +.
      if (Unreserved(decoded) || decoded == ' ') return std::nullopt;  // must not be escaped
      out += decoded;
      i += 2;
    } else if (Unreserved(c)) {
      out += c;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Reads the quoted parameter key="..." out of a header value.
bool QuotedParameter(const std::string& header, const std::string& key, std::string& value) {
  // The leading "; " in the marker keeps key "name" from matching inside filename="...".
  const std::string marker = "; " + key + "=\"";
  const size_t at = header.find(marker);
  if (at == std::string::npos) return false;
  const size_t start = at + marker.size();
  // The value ends at the next quote, so an unescaped quote in a name would cut it short.
  const size_t end = header.find('"', start);
  if (end == std::string::npos) return false;
  value = header.substr(start, end - start);
  return true;
}

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> ParseFormBody(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  // An empty body is a valid form with no fields. A trailing & instead leaves an empty pair with
  // no =, and that fails.
  if (body.empty()) return fields;
  size_t start = 0;
  for (;;) {
    size_t amp = body.find('&', start);
    // For "a=b&c=d" the first pass takes "a=b" and sets start to 4; the second finds no & and
    // takes "c=d" to the end.
    const std::string pair = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) return std::nullopt;
    auto name = DecodeComponent(pair.substr(0, eq));
    auto value = DecodeComponent(pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    fields.emplace_back(*name, *value);
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return fields;
}

std::optional<std::vector<ParsedPart>> ParseMultipartBody(const std::string& body, const std::string& boundary) {
  if (boundary.empty()) return std::nullopt;
  const std::string first = "--" + boundary;
  const std::string delimiter = "\r\n--" + boundary;
  // The body must begin with "--" and the boundary itself, with no preamble before it.
  if (body.compare(0, first.size(), first) != 0) return std::nullopt;
  std::vector<ParsedPart> parts;
  size_t pos = first.size();
  for (;;) {
    // Parsing ends only when "--\r\n" is the very end of the body; anything after the closing
    // delimiter makes the body malformed.
    if (body.compare(pos, 4, "--\r\n") == 0 && pos + 4 == body.size()) return parts;
    if (body.compare(pos, 2, "\r\n") != 0) return std::nullopt;
    pos += 2;
    const size_t headersEnd = body.find("\r\n\r\n", pos);
    if (headersEnd == std::string::npos) return std::nullopt;
    ParsedPart part;
    size_t line = pos;
    while (line < headersEnd) {
      size_t lineEnd = body.find("\r\n", line);
      if (lineEnd > headersEnd) lineEnd = headersEnd;
      const std::string header = body.substr(line, lineEnd - line);
      const size_t colon = header.find(": ");
      if (colon == std::string::npos) return std::nullopt;
      const std::string key = header.substr(0, colon);
      const std::string value = header.substr(colon + 2);
      if (key == "Content-Disposition") {
        part.disposition = value;
      } else if (key == "Content-Type") {
        part.contentType = value;
      } else {
        return std::nullopt;
      }
      // Stepping past each CR LF leaves line at headersEnd + 2 after the last header, which ends
      // the loop.
      line = lineEnd + 2;
    }
    // A part needs a disposition starting with form-data and a quoted name. A missing filename
    // only leaves hasFileName false.
    if (part.disposition.rfind("form-data", 0) != 0) return std::nullopt;
    if (!QuotedParameter(part.disposition, "name", part.name)) return std::nullopt;
    part.hasFileName = QuotedParameter(part.disposition, "filename", part.fileName);
    const size_t dataStart = headersEnd + 4;
    // Data runs to the next CR LF, dashes and boundary, so it may hold any bytes but that
    // sequence. The CR LF before the delimiter is not part of the data.
    const size_t dataEnd = body.find(delimiter, dataStart);
    if (dataEnd == std::string::npos) return std::nullopt;
    part.data = body.substr(dataStart, dataEnd - dataStart);
    parts.push_back(std::move(part));
    // pos now sits just after the boundary, where either "--\r\n" or "\r\n" for the next part must
    // follow.
    pos = dataEnd + delimiter.size();
  }
}

std::string BoundaryOf(const std::string& contentType) {
  const std::string prefix = "multipart/form-data; boundary=";
  // Anything but this exact prefix, spacing and case included, gives an empty boundary, which
  // ParseMultipartBody refuses.
  if (contentType.rfind(prefix, 0) != 0) return "";
  return contentType.substr(prefix.size());
}

}  // namespace omk::test
