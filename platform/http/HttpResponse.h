#pragma once
// Reads an HTTP/1.x reply as it arrives over a connection: status line,
// headers, and a body delimited by Content-Length, by chunks, or by the end of
// the connection. Replies come from outside, so nothing in them is trusted:
// malformed input gives malformed = true, never a crash.
#include <string>
#include <string_view>

namespace omk {

struct HttpResponse {
  bool headComplete = false;  // the blank line after the headers has arrived
  bool malformed = false;     // not an HTTP reply, or a bad length or chunk
  bool complete = false;      // the whole body has arrived
  int status = 0;             // 0 until a status line has been read
  std::string body;           // the body bytes that arrived (chunks decoded)
  // Set with headComplete: how the body is framed, and where it starts.
  size_t headLength = 0;      // bytes of the final reply's head, earlier 1xx replies included
  bool hasLength = false;     // a Content-Length was given ...
  unsigned long long length = 0;  // ... of this many bytes
  bool chunked = false;
  std::string location;       // the Location header, as sent (trimmed)
};

// Parses raw, the bytes received so far; connectionClosed says whether the
// server has closed the connection (which ends a body of no declared length).
// Informational replies (1xx) before the final one are skipped.
HttpResponse ParseHttpResponse(std::string_view raw, bool connectionClosed);

}  // namespace omk
