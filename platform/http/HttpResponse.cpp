/*
 * Parses the bytes of an HTTP/1.x reply received so far into an HttpResponse. It keeps no state
 * between calls, so a caller can parse the whole, longer buffer again each time more arrives.
 * ParseHttpResponse finds each head with HeadEnd and reads its status with ParseStatusLine,
 * skipping heads below 200. For the final head it reads Content-Length, Transfer-Encoding and
 * Location. The body is then framed by chunks (DecodeChunks), by the declared length, or by the
 * close of the connection. Every length and chunk size goes through ParseNumber, which caps it at
 * kMaxBodyLength.
 */
#include "platform/http/HttpResponse.h"

#include <cctype>
#include <algorithm>
#include <cstdint>

namespace omk {

namespace {

// Cap on any parsed length or chunk size. It is checked after each digit, so a value is at most
// this cap before it is multiplied by 16, which keeps it far from uint64 overflow.
constexpr std::uint64_t kMaxBodyLength = 1ull << 40;

// ASCII case-insensitive match for header names and the chunked token. The casts to unsigned char
// keep tolower defined for bytes above 127.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Strips a trailing CR too, so lines split on LF alone lose the CR of a CRLF ending.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Decimal (or hexadecimal) digits only, at least one, below kMaxBodyLength.
bool ParseNumber(std::string_view s, int base, std::uint64_t& value) {
  // An empty field is no number, so a blank Content-Length or chunk-size line is malformed. Signs,
  // blanks and prefixes such as 0x also fail.
  if (s.empty()) return false;
  value = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      // For example, 'B' lowers to 'b' and gives 11.
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    } else {
      return false;
    }
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // A value equal to the cap passes. With base 16, "10000000001" (eleven digits) is one above it
    // and fails.
    if (value > kMaxBodyLength) return false;
  }
  return true;
}

// "HTTP/1.x NNN reason": the status, or 0 when the line is not a status line.
int ParseStatusLine(std::string_view line) {
  // Trimming first lets the fixed positions work. "HTTP/1.1 200 OK" reads 200 from indices 9 to
  // 11, and the size check keeps those reads in range.
  line = Trim(line);
  if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || !std::isdigit(static_cast<unsigned char>(line[5])) ||
      line[6] != '.' || !std::isdigit(static_cast<unsigned char>(line[7])) || line[8] != ' ')
    return 0;
  int status = 0;
  for (size_t i = 9; i < 12; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
    status = status * 10 + (line[i] - '0');
  }
  // A fourth digit, as in "HTTP/1.1 2000", is no status line. A bare "HTTP/1.1 200" with no reason
  // phrase is accepted.
  if (line.size() > 12 && line[12] != ' ') return 0;
  // Codes below 100 count as none, so 0 keeps meaning that no status was read.
  return status >= 100 ? status : 0;
}

// Where the head ends (after its blank line), or npos; lines may end in LF alone.
size_t HeadEnd(std::string_view raw) {
  // A head ends where an LF is followed by LF or CRLF. For example, in "HTTP/1.1 200
  // OK\r\n\r\nabc" the LF at 16 is followed by CRLF, so 19 is returned, where "abc" starts.
  for (size_t i = raw.find('\n'); i != std::string_view::npos; i = raw.find('\n', i + 1)) {
    if (i + 1 < raw.size() && raw[i + 1] == '\n') return i + 2;
    if (i + 2 < raw.size() && raw[i + 1] == '\r' && raw[i + 2] == '\n') return i + 3;
  }
  return std::string_view::npos;
}

// Decodes chunks from data into body; sets complete after the last chunk.
bool DecodeChunks(std::string_view data, HttpResponse& r) {
  // Returns true while data simply runs out mid-chunk, because more may arrive. Returns false on a
  // bad size line or a bad chunk ending.
  for (;;) {
    const size_t lineEnd = data.find('\n');
    if (lineEnd == std::string_view::npos) return true;  // size line still on its way
    std::string_view sizeText = Trim(data.substr(0, lineEnd));
    sizeText = sizeText.substr(0, sizeText.find(';'));  // chunk extensions are ignored
    std::uint64_t size = 0;
    if (!ParseNumber(Trim(sizeText), 16, size)) return false;
    data.remove_prefix(lineEnd + 1);
    if (size == 0) {
      // Trailers, then a blank line.
      for (;;) {
        const size_t end = data.find('\n');
        if (end == std::string_view::npos) return true;
        const bool blank = Trim(data.substr(0, end)).empty();
        data.remove_prefix(end + 1);
        if (blank) {
          r.complete = true;
          return true;
        }
      }
    }
    // A partial chunk is appended as far as it goes, so body shows everything that has arrived.
    if (data.size() < size) {
      r.body.append(data);
      return true;
    }
    r.body.append(data.substr(0, size));
    data.remove_prefix(size);
    if (data.substr(0, 2) == "\r\n") {
      data.remove_prefix(2);
    } else if (data.substr(0, 1) == "\n") {
      data.remove_prefix(1);
    } else if (data.size() >= 2 || (data.size() == 1 && data[0] != '\r')) {
      return false;
    } else {
      return true;
    }
  }
}

}  // namespace

HttpResponse ParseHttpResponse(std::string_view raw, bool connectionClosed) {
  HttpResponse r;
  // Kept so that headLength also counts the 1xx heads that the loop removes.
  const size_t rawLength = raw.size();
  for (;;) {
    const size_t headEnd = HeadEnd(raw);
    // When no whole head is in yet, a first line that is already complete but is no status line
    // makes the reply malformed, so the caller need not wait for more.
    if (headEnd == std::string_view::npos) {
      const size_t lineEnd = raw.find('\n');
      if (lineEnd != std::string_view::npos && ParseStatusLine(raw.substr(0, lineEnd)) == 0) r.malformed = true;
      return r;
    }
    std::string_view head = raw.substr(0, headEnd);
    const size_t firstLineEnd = head.find('\n');
    // firstLineEnd is never npos here, because HeadEnd has found an LF.
    r.status = ParseStatusLine(head.substr(0, firstLineEnd));
    if (r.status == 0) {
      r.malformed = true;
      return r;
    }
    raw.remove_prefix(headEnd);
    if (r.status >= 200) {
      head.remove_prefix(firstLineEnd + 1);
      r.headComplete = true;
      bool chunked = false;
      bool haveLength = false;
      std::uint64_t length = 0;
      while (!head.empty()) {
        const size_t end = head.find('\n');
        const std::string_view line = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // the blank line, or junk we can skip
        const std::string_view name = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Content-Length")) {
          std::uint64_t v = 0;
          // A repeated Content-Length with the same value is accepted. Differing values make the
          // reply malformed.
          if (!ParseNumber(value, 10, v) || (haveLength && v != length)) {
            r.malformed = true;
            return r;
          }
          haveLength = true;
          length = v;
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
          // Only a value ending in chunked counts, so "gzip, chunked" does. The last such header
          // wins.
          chunked = value.size() >= 7 && EqualsIgnoringCase(value.substr(value.size() - 7), "chunked");
        } else if (EqualsIgnoringCase(name, "Location")) {
          r.location.assign(value);
        }
      }
      r.headLength = rawLength - raw.size();
      // Chunked framing overrides any Content-Length.
      r.hasLength = haveLength && !chunked;
      r.length = length;
      r.chunked = chunked;
      if (chunked) {
        r.malformed = !DecodeChunks(raw, r);
      } else if (haveLength) {
        // Bytes beyond the declared length are dropped. min keeps the size_t conversion within
        // raw.
        r.body.assign(raw.substr(0, static_cast<size_t>(std::min<std::uint64_t>(length, raw.size()))));
        r.complete = raw.size() >= length;
      } else {
        r.body.assign(raw);
        // With no framing, the body ends only when the server closes the connection.
        r.complete = connectionClosed;
      }
      return r;
    }
    // A 1xx head is skipped without reading its headers, and the loop parses the next head.
    r.status = 0;  // an informational reply: the real one follows
  }
}

}  // namespace omk
