/*
 * Exercises JsonDocument and JsonValue against one shared reply text: parsing narrow or wide text,
 * reading members as text or integers with a fallback, walking nested objects and arrays, keeping
 * values after their document is gone, rejecting bad input, lenient versus strict parsing, and
 * compact dumping. Each test parses kReply anew. A missing member, a member or element of a
 * non-container, or an index past the end all give a value that does not exist, and every read
 * from such a value returns the caller's default.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

namespace omk {

const char kReply[] = R"({
  "msg": "post_topic_complete",
  "topic_id": 172,
  "code": 1,
  "code_text": "0",
  "hex": "0x1F",
  "word": "abc",
  "flag": true,
  "off": false,
  "nothing": null,
  "ratio": -2.75,
  "huge": 1e300,
  "big": 9223372036854775807,
  "beyond": 18446744073709551615,
  "title": "\u4e2d\u6587 caf\u00e9",
  "meg": [{"topic_id": "7", "topic_url": "http://ask.example/t/7"}, {"topic_id": 8}],
  "rect": {"left": 1, "top": 2, "right": 30, "bottom": 40}
})";

// A member reads as text whatever its type. Null and absent members give the default, numbers and
// booleans give their literal text, and an object gives its compact dump.
TEST(Json, ReadsMembersAsTextWhateverTheirType) {
  auto doc = JsonDocument::Parse(std::string_view(kReply));
  ASSERT_TRUE(doc.IsObject());
  // The expected dump of "rect" lists its keys alphabetically, although kReply writes them as
  // left, top, right, bottom.
  struct Case {
    const char* member;
    const wchar_t* text;
  } cases[] = {
      {"msg", L"post_topic_complete"},
      {"topic_id", L"172"},
      {"code", L"1"},
      {"flag", L"true"},
      {"off", L"false"},
      {"nothing", L"default"},
      {"absent", L"default"},
      {"ratio", L"-2.75"},
      {"title", L"\u4e2d\u6587 caf\u00e9"},
      {"rect", L"{\"bottom\":40,\"left\":1,\"right\":30,\"top\":2}"},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.Root().ReadText(c.member, L"default"), c.text) << c.member;
}

// Numeric strings convert, and "0x1F" gives 31, so a hex prefix is accepted. -2.75 gives -2 and
// the booleans give 1 and 0. Other text, null, absent members, numbers outside int ("huge", "big",
// "beyond"), arrays and objects all give the default -5.
TEST(Json, ReadsMembersAsIntegersWhateverTheirType) {
  auto doc = JsonDocument::Parse(std::string_view(kReply));
  struct Case {
    const char* member;
    int value;
  } cases[] = {
      {"topic_id", 172}, {"code", 1},     {"code_text", 0}, {"hex", 31},     {"word", -5},
      {"flag", 1},       {"off", 0},      {"nothing", -5},  {"absent", -5},  {"ratio", -2},
      {"huge", -5},      {"big", -5},     {"beyond", -5},   {"meg", -5},     {"rect", -5},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.Root().ReadInteger(c.member, -5), c.value) << c.member;
  // ReadInt64 holds "big" exactly, but "beyond" is one past the int64 range and so gives the
  // default 3.
  EXPECT_EQ(doc.Root().ReadInt64("big", 0), INT64_MAX);
  EXPECT_EQ(doc.Root().ReadInt64("beyond", 3), 3);
}

// doc["name"] reaches a root member as Root() does. The first element's "topic_id" is the string
// "7" and still reads as 7.
TEST(Json, NestedObjectsAndArrays) {
  auto doc = JsonDocument::Parse(std::string_view(kReply));
  JsonValue meg = doc["meg"];
  ASSERT_TRUE(meg.IsArray());
  EXPECT_EQ(meg.Count(), 2u);
  EXPECT_EQ(meg.At(0).ReadInteger("topic_id"), 7);
  EXPECT_EQ(meg.At(0).ReadText("topic_url"), L"http://ask.example/t/7");
  EXPECT_EQ(meg.At(1).ReadInteger("topic_id"), 8);
  // Index 2 is past the two elements, so the value does not exist and a read from it gives the
  // default 9.
  EXPECT_FALSE(meg.At(2).Exists());
  EXPECT_EQ(meg.At(2).ReadInteger("topic_id", 9), 9);
  EXPECT_EQ(doc["rect"]["right"].AsInteger(), 30);
  EXPECT_EQ(doc["rect"].MemberNames(), (std::vector<std::string>{"bottom", "left", "right", "top"}));
  // Indexing a string by name or by position yields values that do not exist, and a string's Count
  // is 0.
  EXPECT_FALSE(doc["msg"]["inner"].Exists());  // a member of a non-object
  EXPECT_FALSE(doc["msg"].At(0).Exists());
  EXPECT_EQ(doc["msg"].Count(), 0u);
  // Null differs from absent: the member exists and IsNull says so.
  EXPECT_TRUE(doc["nothing"].Exists());
  EXPECT_TRUE(doc["nothing"].IsNull());
}

// "meg" is read after the document has left scope, so a JsonValue must keep its data alive without
// its document.
TEST(Json, ValuesOutliveTheirDocument) {
  JsonValue meg;
  {
    auto doc = JsonDocument::Parse(std::string_view(kReply));
    meg = doc["meg"];
  }
  EXPECT_EQ(meg.At(1).ReadInteger("topic_id"), 8);
}

TEST(Json, InvalidTextGivesAnInvalidDocumentWithDefaults) {
  // The inputs are empty, blanks only, an unclosed object, a missing value, an unclosed array, a
  // cut-off literal, trailing text, an unterminated string, and single-quoted keys.
  const char* texts[] = {"", "   ", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}x", "\"unterminated", "{'a':1}"};
  for (const char* text : texts) {
    auto doc = JsonDocument::Parse(std::string_view(text));
    EXPECT_FALSE(doc.IsValid()) << text;
    EXPECT_FALSE(doc.IsObject()) << text;
    EXPECT_EQ(doc.Root().ReadText("msg", L"d"), L"d") << text;
    EXPECT_EQ(doc["a"].AsInteger(4), 4) << text;
  }
  // Valid JSON that is not an object.
  auto array = JsonDocument::Parse(std::string_view("[1]"));
  // "[1]" parses, so IsValid holds, but it is not an object, so member reads still fall back to
  // the default.
  EXPECT_TRUE(array.IsValid());
  EXPECT_FALSE(array.IsObject());
  EXPECT_EQ(array.Root().ReadText("msg", L"d"), L"d");
}

TEST(Json, LenientAndStrictParsing) {
  // Byte-order mark, comments and malformed UTF-8 inside a string.
  std::string lenient = "\xEF\xBB\xBF{\"msg\": \"a\xFFz\" /* note */}";
  auto doc = JsonDocument::Parse(lenient);
  ASSERT_TRUE(doc.IsObject());
  EXPECT_EQ(doc.Root().ReadText("msg"), L"a\uFFFDz");
  EXPECT_FALSE(JsonDocument::ParseStrict(lenient).IsValid());
  EXPECT_TRUE(JsonDocument::ParseStrict("{\"code\":\"0\"}").IsObject());
  // Wide input is accepted too, and é survives the round trip.
  EXPECT_EQ(JsonDocument::Parse(std::wstring_view(L"{\"t\":\"\u00e9\"}"))["t"].AsText(), L"\u00e9");
}

TEST(Json, DumpIsCompactAndCanEscapeNonAscii) {
  auto doc = JsonDocument::Parse(std::string_view("{ \"b\" : [1, \"caf\xC3\xA9\"] }"));
  EXPECT_EQ(doc.Root().Dump(), "{\"b\":[1,\"caf\xC3\xA9\"]}");
  EXPECT_EQ(doc.Root().Dump(true), "{\"b\":[1,\"caf\\u00e9\"]}");
  EXPECT_EQ(JsonValue().Dump(), "");
}

}  // namespace omk
