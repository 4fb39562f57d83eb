#pragma once
// A multipart/form-data request body: text parts and file parts, each with a
// Content-Disposition header; a file part also names its file and content type.
// Text parts carry their UTF-8 value unchanged, with no content type of their
// own, as browsers send them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omk {

struct MultipartPart {
  std::string name;         // field name, UTF-8
  std::string data;         // the value, or the file's bytes
  bool isFile = false;
  std::string fileName;     // file parts: the file name sent, UTF-8
  std::string contentType;  // file parts: for example "image/png"
};

// The content type a file part gets from its file name's extension
// (case-insensitive); "application/octet-stream" for unknown ones.
std::string ContentTypeForFileName(std::string_view fileName);

// A boundary that occurs in none of the parts. seed picks among candidates so
// that two requests get different boundaries; the same seed gives the same one.
std::string ChooseMultipartBoundary(const std::vector<MultipartPart>& parts, std::uint64_t seed);

// The body for parts, in their order, delimited by boundary.
std::string EncodeMultipartBody(const std::vector<MultipartPart>& parts, const std::string& boundary);

// "multipart/form-data; boundary=" and boundary.
std::string MultipartContentType(const std::string& boundary);

}  // namespace omk
