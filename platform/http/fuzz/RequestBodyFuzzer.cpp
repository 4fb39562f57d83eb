// Encodes fuzzed fields as a form body and as a multipart body and checks that
// the tests' independent parser reads back exactly what went in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/http/FormEncoding.h"
#include "platform/http/MultipartBody.h"
#include "platform/http/tests/RequestBodyParser.h"

namespace {

// Input: a seed byte, then pieces separated by 0x01: name, value, name, value, ...
std::vector<std::string> Pieces(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0x01) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  return pieces;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint64_t seed = data[0];
  const std::vector<std::string> pieces = Pieces(data + 1, size - 1);

  std::vector<omk::FormField> fields;
  std::vector<omk::MultipartPart> parts;
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    fields.push_back({pieces[i], pieces[i + 1]});
    omk::MultipartPart part;
    part.name = pieces[i];
    part.data = pieces[i + 1];
    part.isFile = (i / 2) % 2 == 1;
    if (part.isFile) {
      part.fileName = pieces[i];
      part.contentType = omk::ContentTypeForFileName(part.fileName);
    }
    parts.push_back(part);
  }

  const auto form = omk::test::ParseFormBody(omk::EncodeFormBody(fields));
  Check(form.has_value() && form->size() == fields.size());
  for (size_t i = 0; i < fields.size(); ++i)
    Check((*form)[i].first == fields[i].name && (*form)[i].second == fields[i].value);

  const std::string boundary = omk::ChooseMultipartBoundary(parts, seed);
  const auto multipart = omk::test::ParseMultipartBody(omk::EncodeMultipartBody(parts, boundary), boundary);
  Check(multipart.has_value() && multipart->size() == parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto& got = (*multipart)[i];
    Check(got.data == parts[i].data && got.hasFileName == parts[i].isFile);
    // Names without the three escaped characters come back unchanged.
    if (parts[i].name.find_first_of("\"\r\n") == std::string::npos) Check(got.name == parts[i].name);
  }
  return 0;
}
