#pragma once
// An independent reader of form-urlencoded and multipart/form-data bodies, used
// by the tests to check what the encoders produce and what reaches the server.
// It is strict: anything a conforming encoder of ours must not produce makes it
// fail, so a test cannot pass on a body that only looks right.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace omk::test {

// Fields in body order, decoded; nullopt when the body is not strictly encoded
// (a character that should have been escaped, lower-case hex, a bad escape).
std::optional<std::vector<std::pair<std::string, std::string>>> ParseFormBody(const std::string& body);

struct ParsedPart {
  std::string disposition;  // the whole Content-Disposition value
  std::string name;
  bool hasFileName = false;
  std::string fileName;
  std::string contentType;  // empty when the part has none
  std::string data;
};

// The parts of a multipart body with the given boundary; nullopt when the
// body is malformed (no closing delimiter, a part without headers, ...).
std::optional<std::vector<ParsedPart>> ParseMultipartBody(const std::string& body, const std::string& boundary);

// The boundary parameter of a "multipart/form-data; boundary=..." type, or "".
std::string BoundaryOf(const std::string& contentType);

}  // namespace omk::test
