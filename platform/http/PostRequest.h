#pragma once
// The bytes of an HTTP/1.0 POST request. Every header value goes out exactly
// as given (a content type's trailing blank included), which is why POSTs are
// written by hand instead of through WinINet, which trims header values.
#include <string>

namespace omk {

struct PostRequestHead {
  std::string host;          // host, with ":port" when the port is not the default
  std::string target;        // path and query, starting with "/"
  std::string agent;         // no User-Agent header when empty
  std::string contentType;
  bool viaProxy = false;     // the request line names the whole address, as a proxy needs
};

// The request, or "" when a header value holds a line break or another
// control character, or the target does not start with "/". Blanks, control
// characters and non-ASCII bytes of the target are percent-encoded.
std::string BuildPostRequest(const PostRequestHead& head, const std::string& body);

}  // namespace omk
