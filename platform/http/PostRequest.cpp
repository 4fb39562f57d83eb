/*
 * Builds an HTTP/1.0 POST request by hand. BuildPostRequest checks the header values with
 * SafeHeaderValue and percent-encodes the target with EncodeTarget. It then writes the request
 * line, the fixed and optional headers, a blank line and the body.
 */
#include "platform/http/PostRequest.h"

#include <algorithm>

namespace omk {

namespace {

// Tab is the only control byte let through. A CR or LF would end the header line early and start
// another header of the value's choosing.
bool SafeHeaderValue(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t') || b == 0x7F;
  });
}

// Blanks, control characters and non-ASCII bytes cannot stand in a request
// line: they go out percent-encoded.
std::string EncodeTarget(const std::string& target) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : target) {
    const auto b = static_cast<unsigned char>(c);
    // Byte values up to 0x20 cover the blank and every control byte, so a blank becomes "%20" and
    // byte 0xC3 becomes "%C3"; a '%' already in the target is kept as it is.
    if (b <= 0x20 || b >= 0x7F) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string BuildPostRequest(const PostRequestHead& head, const std::string& body) {
  if (head.target.empty() || head.target[0] != '/' || head.host.empty() || !SafeHeaderValue(head.host) ||
      !SafeHeaderValue(head.agent) || !SafeHeaderValue(head.contentType))
    return "";
  const std::string origin = head.viaProxy ? "http://" + head.host : std::string();
  std::string request = "POST " + origin + EncodeTarget(head.target) + " HTTP/1.0\r\n";
  request += "Host: " + head.host + "\r\n";
  request += "Content-Type: " + head.contentType + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Accept: */*\r\n";
  if (!head.agent.empty()) request += "User-Agent: " + head.agent + "\r\n";
  request += "\r\n";
  request += body;
  return request;
}

}  // namespace omk
