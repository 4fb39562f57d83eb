/*
 * Builds a multipart/form-data body from prepared parts. ChooseMultipartBoundary draws random hex
 * suffixes from a seed until the boundary occurs in no part's data, name or file name.
 * EncodeMultipartBody writes each part after a boundary line with quoted Content-Disposition
 * parameters, and MultipartContentType gives the matching header value, so both calls need the
 * same boundary. ContentTypeForFileName picks a file part's type from its extension.
 */
#include "platform/http/MultipartBody.h"

#include <algorithm>
#include <cctype>

namespace omk {

namespace {

// splitmix64: a cheap, well-mixed sequence from one seed.
std::uint64_t NextRandom(std::uint64_t& state) {
  // The state advances on every call, so successive draws differ and the same seed always repeats
  // the same sequence.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool OccursIn(const std::vector<MultipartPart>& parts, const std::string& text) {
  return std::any_of(parts.begin(), parts.end(), [&](const MultipartPart& p) {
    return p.data.find(text) != std::string::npos || p.name.find(text) != std::string::npos ||
           p.fileName.find(text) != std::string::npos;
  });
}

// Header parameters are quoted strings: the three characters that would end
// the string or the header line are percent-escaped, as browsers do.
std::string QuoteParameter(std::string_view value) {
  // For example, the name a"b becomes "a%22b".
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string ContentTypeForFileName(std::string_view fileName) {
  struct Entry {
    const char* extension;
    const char* type;
  };
  static const Entry kTypes[] = {
      {"png", "image/png"},   {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
      {"bmp", "image/bmp"},   {"txt", "text/plain"}, {"htm", "text/html"},   {"html", "text/html"},
      {"zip", "application/zip"},
  };
  // Uses the last dot, so "a.tar.zip" gives zip. A name with no dot, an empty extension or an
  // unknown one gives octet-stream. Lowercasing lets "PNG" match.
  const auto dot = fileName.rfind('.');
  if (dot != std::string_view::npos) {
    std::string extension(fileName.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Entry& e : kTypes) {
      if (extension == e.extension) return e.type;
    }
  }
  return "application/octet-stream";
}

std::string ChooseMultipartBoundary(const std::vector<MultipartPart>& parts, std::uint64_t seed) {
  static const char kHex[] = "0123456789abcdef";
  std::uint64_t state = seed;
  for (;;) {
    std::string boundary = "----------OrvelMendkitBoundary";
    for (int half = 0; half < 2; ++half) {
      std::uint64_t r = NextRandom(state);
      // Two 64-bit draws add 32 hex digits, lowest nibble first. State carries over, so a retry
      // after a collision tries a different boundary.
      for (int i = 0; i < 16; ++i, r >>= 4) boundary += kHex[r & 0x0F];
    }
    if (!OccursIn(parts, boundary)) return boundary;
  }
}

std::string EncodeMultipartBody(const std::vector<MultipartPart>& parts, const std::string& boundary) {
  std::string body;
  for (const MultipartPart& part : parts) {
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=" + QuoteParameter(part.name);
    if (part.isFile) {
      body += "; filename=" + QuoteParameter(part.fileName) + "\r\n";
      // A file part with an empty type falls back to octet-stream. Text parts get only the
      // Content-Disposition line.
      body += "Content-Type: " + (part.contentType.empty() ? std::string("application/octet-stream")
                                                            : part.contentType);
    }
    body += "\r\n\r\n";
    body += part.data;
    // This CRLF, together with the next "--" line, forms the delimiter that follows the part's
    // data.
    body += "\r\n";
  }
  // The closing delimiter has "--" on both sides of the boundary.
  body += "--" + boundary + "--\r\n";
  return body;
}

std::string MultipartContentType(const std::string& boundary) {
  return "multipart/form-data; boundary=" + boundary;
}

}  // namespace omk
