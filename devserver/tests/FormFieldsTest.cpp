/*
 * Checks DecodeForm, FieldValue and HasField on URL-encoded form bodies: a plus becomes a space,
 * percent escapes are decoded as bytes, and a name ends at its first equals sign. A field with an
 * empty value, or with no equals sign at all, still counts as present.
 */
#include "devserver/FormFields.h"

#include <gtest/gtest.h>

namespace omk::dev {

TEST(FormFieldsTest, DecodesPlusPercentAndFirstEquals) {
  FormFields f = DecodeForm("topic_title=Two+words&post_content=a%0D%0Ab&t=%C3%A4&eq=a=b&ids=1%2C2&empty=&bare");
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(FieldValue(f, "topic_title"), "Two words");
  EXPECT_EQ(FieldValue(f, "post_content"), "a\r\nb");
  EXPECT_EQ(FieldValue(f, "t"), "\xC3\xA4");
  EXPECT_EQ(FieldValue(f, "eq"), "a=b");
  EXPECT_EQ(FieldValue(f, "ids"), "1,2");
  EXPECT_TRUE(HasField(f, "empty"));
  EXPECT_TRUE(HasField(f, "bare"));
  EXPECT_FALSE(HasField(f, "missing"));
  EXPECT_EQ(FieldValue(f, "missing", "def"), "def");
}

TEST(FormFieldsTest, MalformedEscapesStayAndNothingBreaks) {
  struct Case {
    const char* body;
    const char* value;
  } cases[] = {{"v=%", "%"}, {"v=%4", "%4"}, {"v=%zz", "%zz"}, {"v=100%25", "100%"}, {"v=%%41", "%A"}};
  // A percent sign stays as written unless two hex digits follow it. In "%%41" the first percent
  // is kept, and "%41" still decodes to "A".
  for (const Case& c : cases) EXPECT_EQ(FieldValue(DecodeForm(c.body), "v"), c.value) << c.body;
  EXPECT_TRUE(DecodeForm("").empty());
  EXPECT_TRUE(DecodeForm("&&&").empty());
  // When a name repeats, FieldValue gives the first value.
  EXPECT_EQ(FieldValue(DecodeForm("v=1&v=2"), "v"), "1");
}

}  // namespace omk::dev
