/*
 * Checks the multipart/form-data encoder by reading its output back with the strict test parser
 * instead of comparing fixed bytes. Text and File build parts, and File takes its content type
 * from ContentTypeForFileName. Each test picks a boundary with ChooseMultipartBoundary, encodes
 * with EncodeMultipartBody and parses with that same boundary. A boundary that collided with part
 * data, or a header broken by a quote, would make the parse fail or split a part in the wrong
 * place.
 */
#include "platform/http/MultipartBody.h"

#include <gtest/gtest.h>

#include "platform/http/tests/RequestBodyParser.h"

namespace omk {

namespace {

MultipartPart Text(std::string name, std::string value) {
  MultipartPart p;
  p.name = std::move(name);
  p.data = std::move(value);
  return p;
}

MultipartPart File(std::string name, std::string fileName, std::string bytes) {
  MultipartPart p;
  p.name = std::move(name);
  p.isFile = true;
  // The content type is computed from fileName before the name is moved into p.fileName; swapping
  // the two lines would read a moved-from string.
  p.contentType = ContentTypeForFileName(fileName);
  p.fileName = std::move(fileName);
  p.data = std::move(bytes);
  return p;
}

}  // namespace

TEST(MultipartBody, UploadRoundTripsThroughAnIndependentParser) {
  // Picture bytes that hold zero bytes and a line that looks like a delimiter.
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\r\n--\r\n--x", 22);
  const std::vector<MultipartPart> parts = {
      Text("key", "e7b3d08c4f1a96e2d5c07b8f3a61e9d4"), Text("owner_id", "1004"),
      Text("store_directory", "2026/12/"),
      File("upload_image", "0cc175b9c0f1b6a831c399e269772661.png", png)};
  // The second argument varies the choice: the next test expects 7 and 8 to give different
  // boundaries for the same parts.
  const std::string boundary = ChooseMultipartBoundary(parts, 42);
  const auto parsed = test::ParseMultipartBody(EncodeMultipartBody(parts, boundary), boundary);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 4u);
  // Only the first three parts are text parts. They carry no filename parameter and no
  // Content-Type header, which the parser reports as hasFileName false and an empty contentType.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*parsed)[i].name, parts[i].name);
    EXPECT_EQ((*parsed)[i].data, parts[i].data);
    EXPECT_FALSE((*parsed)[i].hasFileName);
    EXPECT_EQ((*parsed)[i].contentType, "");
  }
  const test::ParsedPart& file = (*parsed)[3];
  EXPECT_EQ(file.name, "upload_image");
  EXPECT_TRUE(file.hasFileName);
  EXPECT_EQ(file.fileName, "0cc175b9c0f1b6a831c399e269772661.png");
  EXPECT_EQ(file.contentType, "image/png");
  EXPECT_EQ(file.data, png);
  // The Content-Type value must carry the very boundary the body was encoded with, or a reader
  // would split the body elsewhere.
  EXPECT_EQ(test::BoundaryOf(MultipartContentType(boundary)), boundary);
}

TEST(MultipartBody, BoundaryNeverOccursInThePartsAndIsValid) {
  const std::string usual = ChooseMultipartBoundary({}, 7);
  EXPECT_NE(usual, ChooseMultipartBoundary({}, 8));
  EXPECT_LE(usual.size(), 70u);  // the limit for a boundary
  for (char c : usual) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-') << usual;
  // A file that happens to hold exactly that boundary makes it pick another.
  const std::vector<MultipartPart> parts = {File("f", "a.bin", "\r\n--" + usual + "--\r\n")};
  // The seed is the same as for usual, so a different result can only come from the check against
  // the part data.
  const std::string other = ChooseMultipartBoundary(parts, 7);
  EXPECT_NE(other, usual);
  const auto parsed = test::ParseMultipartBody(EncodeMultipartBody(parts, other), other);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_EQ((*parsed)[0].data, parts[0].data);
}

TEST(MultipartBody, QuotesInNamesCannotBreakTheHeader) {
  // A quote and a CR LF in names would otherwise end the quoted parameter or start a forged header
  // line. The encoder percent-escapes them, and the .png ending still decides the content type.
  const std::vector<MultipartPart> parts = {File("a\"b", "x\"\r\nContent-Type: text/html.png", "data")};
  const std::string boundary = ChooseMultipartBoundary(parts, 1);
  const auto parsed = test::ParseMultipartBody(EncodeMultipartBody(parts, boundary), boundary);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_EQ((*parsed)[0].name, "a%22b");
  EXPECT_EQ((*parsed)[0].fileName, "x%22%0D%0AContent-Type: text/html.png");
  EXPECT_EQ((*parsed)[0].contentType, "image/png");
}

TEST(MultipartBody, ContentTypeFollowsTheExtension) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {{"a.png", "image/png"},       {"A.PNG", "image/png"},   {"b.jpg", "image/jpeg"},
               {"b.jpeg", "image/jpeg"},     {"c.bmp", "image/bmp"},   {"d.gif", "image/gif"},
               {"e", "application/octet-stream"}, {"f.weird", "application/octet-stream"},
               {"dir.png\\g", "application/octet-stream"}};
  // The match ignores case. A name whose text after the dot is not a known extension, as in
  // dir.png\\g, falls back to application/octet-stream.
  for (const auto& c : cases) EXPECT_EQ(ContentTypeForFileName(c.name), c.type) << c.name;
}

TEST(MultipartBody, NoPartsGivesJustTheClosingDelimiter) {
  // With no parts the body is only the closing delimiter, and the parser takes that as an empty
  // list, not as a malformed body.
  EXPECT_EQ(EncodeMultipartBody({}, "B"), "--B--\r\n");
  const auto parsed = test::ParseMultipartBody("--B--\r\n", "B");
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->empty());
}

}  // namespace omk
