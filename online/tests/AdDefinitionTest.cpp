/*
 * Tests the advertisement's readers and layout apart from any network: colours, the JSON
 * definition with its stopping on bad members, the request address, "Ad.txt", picture file names
 * and the drawing boxes for each layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/AdColor.h"
#include "online/AdDefinition.h"
#include "online/AdDrawing.h"
#include "online/AdRequest.h"
#include "platform/Json.h"

namespace omk {
namespace {

TEST(AdColor, ReadsRedGreenBlueIntoTheSystemsColourValue) {
  // Red, green and blue text is read into a value with red in the low byte: "#225985" gives
  // 0x855922. The test expects any first character to be taken (as with "x102030") and only a
  // seven-character text to parse.
  struct {
    const wchar_t* text;
    bool ok;
    uint32_t color;
  } cases[] = {{L"#FF0000", true, 255},         {L"#00ff00", true, 65280},      {L"#0000FF", true, 0xFF0000},
               {L"#225985", true, 0x855922},    {L"", true, 0},                 {L"x102030", true, 0x302010},
               {L"FF0000", false, 7},           {L"#FF00000", false, 7},        {L"#GG0000", false, 7},
               {L"#FF 000", false, 7}};
  for (const auto& c : cases) {
    // Starts at 7 so that the failing cases show the output is left untouched.
    uint32_t color = 7;
    EXPECT_EQ(ReadAdColor(c.text, &color), c.ok) << c.text;
    EXPECT_EQ(color, c.color) << c.text;
  }
}

// One item in JSON. extra goes in before "fontcolor"; its default adds imgsrc, and passing ""
// leaves the item without a picture.
std::string Item(const std::string& title, const std::string& extra = R"("imgsrc":"http://ad.test/img/a.png",)",
                 const std::string& color = "#FF0000", int align = 0) {
  return R"({"align":)" + std::to_string(align) + R"(,"frame":1,"title":")" + title +
         R"(","tips":"tip","link":"http://www.test/x",)" + extra + R"("fontcolor":")" + color +
         R"(","fontcolorover":"#0000FF","fontname":"Tahoma","fontsize":9,"interval":3,"life":4,)"
         R"("rect":{"left":10,"top":20,"right":190,"bottom":60}})";
}

// A whole definition with status 1. Passing "" as head drops "adid", which the "no adid" case
// uses.
std::string Definition(const std::string& groups, const std::string& head = R"("adid":"home",)") {
  return R"({"msg":1,"adcheckurl":"http://ad.test/ad/ad1.php",)" + head +
         R"("adlang":"German","adver":"5","adrefresh":3600,"adgroup":[)" + groups + "]}";
}

// What one reading gave: whether it finished, the head, the groups and the titles passed to the
// callback.
struct Read {
  bool whole = false;
  AdDefinitionHead head;
  std::vector<std::unique_ptr<TagOrvelAd>> groups;
  std::vector<std::wstring> announced;  // titles, in the order they were read
};

// The callback records only titles, so the order of reading can be compared.
Read ReadText(const std::string& text) {
  Read r;
  r.whole = ReadAdDefinition(JsonDocument::Parse(text).Root(), r.head, r.groups,
                             [&r](TagOrvelAd&, TagOrvelAdInfo& item) { r.announced.push_back(item.title); });
  return r;
}

TEST(AdDefinition, ReadsHeadGroupsAndItemsInOrder) {
  // The first group, of kind 1 on page 2, has three picture items. The second has one align-5 item
  // with no imgsrc and an empty colour.
  Read r = ReadText(Definition(R"({"kind":1,"page":2,"adinfo":[)" + Item("one") + "," + Item("two") + "," +
                               Item("three") + R"(]},{"kind":0,"page":0,"adinfo":[)" +
                               Item("title only", "", "", 5) + "]}"));
  ASSERT_TRUE(r.whole);
  EXPECT_EQ(r.head.adcheckurl, L"http://ad.test/ad/ad1.php");
  EXPECT_EQ(r.head.adid, L"home");
  EXPECT_EQ(r.head.adlang, L"German");
  EXPECT_EQ(r.head.adver, L"5");
  EXPECT_EQ(r.head.adrefresh, 3600);
  EXPECT_EQ(r.announced, (std::vector<std::wstring>{L"one", L"two", L"three", L"title only"}));
  ASSERT_EQ(r.groups.size(), 2u);
  // The second item has index 1 and takes kind 1 and page 2 from its group.
  const TagOrvelAdInfo& two = *r.groups[0]->items[1];
  EXPECT_EQ(two.index, 1);
  EXPECT_EQ(two.kind, 1);
  EXPECT_EQ(two.page, 2);
  EXPECT_EQ(two.frame, 1);
  EXPECT_EQ(two.imgsrc, L"http://ad.test/img/a.png");
  // "#FF0000" gives 255 and "#0000FF" gives 0xFF0000, with red in the low byte.
  EXPECT_EQ(two.fontcolor, 255u);
  EXPECT_EQ(two.fontcolorover, 0xFF0000u);
  EXPECT_EQ(two.interval, 3);
  EXPECT_EQ(two.life, 4);
  EXPECT_EQ(two.left, 10);
  EXPECT_EQ(two.bottom, 60);
  const TagOrvelAdInfo& titleOnly = *r.groups[1]->items[0];
  EXPECT_EQ(titleOnly.align, alTitleOnly);
  EXPECT_TRUE(titleOnly.imgsrc.empty());
  EXPECT_EQ(titleOnly.fontcolor, 0u) << "an empty colour is black";
  // In a group of kind 1 only the first item is shown.
  EXPECT_TRUE(IsAdItemShown(*r.groups[0]->items[0]));
  EXPECT_FALSE(IsAdItemShown(*r.groups[0]->items[1]));
  EXPECT_FALSE(IsAdItemShown(*r.groups[0]->items[2]));
  EXPECT_TRUE(IsAdItemShown(titleOnly));
}

TEST(AdDefinition, AMissingMemberOrBadColourStopsTheReadingAndKeepsWhatWasRead) {
  const std::string good = Item("one");
  struct {
    const char* what;
    std::string text;
    size_t groups;
    std::vector<std::wstring> announced;
  } cases[] = {
      {"no adid", Definition(R"({"kind":0,"page":0,"adinfo":[)" + good + "]}", ""), 0, {}},
      {"not JSON", "<html>", 0, {}},
      {"no adgroup", R"({"msg":1,"adcheckurl":"u","adid":"a","adlang":"l","adver":"1","adrefresh":1})", 0, {}},
      {"second item without title",
       Definition(R"({"kind":0,"page":0,"adinfo":[)" + good + R"(,{"align":0}]})"), 1, {L"one"}},
      {"bad colour in the second item",
       Definition(R"({"kind":0,"page":0,"adinfo":[)" + good + "," + Item("two", R"("imgsrc":"x",)", "red") + "]}"),
       1, {L"one"}},
      {"picture item without imgsrc", Definition(R"({"kind":0,"page":0,"adinfo":[)" + Item("p", "") + "]}"), 1, {}},
      {"second group without kind",
       Definition(R"({"kind":0,"page":0,"adinfo":[)" + good + R"(]},{"page":0,"adinfo":[]})"), 1, {L"one"}},
      {"rect not an object",
       Definition(R"({"kind":0,"page":0,"adinfo":[{"align":5,"frame":0,"title":"t","tips":"","link":"",)"
                  R"("fontcolor":"","fontcolorover":"","fontname":"","fontsize":9,"interval":0,"life":0,"rect":3}]})"),
       1, {}},
  };
  // Each case checks that reading stops and that the groups and titles read before the bad member
  // are kept. In the "second item without title" case the group survives with "one" announced. A
  // picture item without imgsrc keeps its group but announces nothing.
  for (const auto& c : cases) {
    Read r = ReadText(c.text);
    EXPECT_FALSE(r.whole) << c.what;
    EXPECT_EQ(r.groups.size(), c.groups) << c.what;
    EXPECT_EQ(r.announced, c.announced) << c.what;
  }
}

// Values go into the address as they stand, spaces included. Any empty version, language or
// definition version gives an empty address.
TEST(AdRequest, AddressCarriesTheValuesAsTheyStandOrIsEmpty) {
  EXPECT_EQ(AdRequestAddress(L"http://ad.test/ad/ad1.php", L"1.46.65", L"Simplified Chinese", L"0"),
            L"http://ad.test/ad/ad1.php?name=OrvelMendkit&ver=1.46.65&lang=Simplified Chinese&adver=0");
  EXPECT_EQ(AdRequestAddress(L"s", L"", L"English", L"0"), L"");
  EXPECT_EQ(AdRequestAddress(L"s", L"1.46.65", L"", L"0"), L"");
  EXPECT_EQ(AdRequestAddress(L"s", L"1.46.65", L"English", L""), L"");
}

// The second case is the first with three bytes in front and must still be read. On every failure
// both outputs keep "s" and "0", including when only "adver" is missing.
TEST(AdRequest, ConfigGivesScriptAndVersionOnlyFromItsObject) {
  struct {
    const char* text;
    bool ok;
  } cases[] = {{R"({"adcheckurl":"http://other.test/a.php","adver":"4"})", true},
               {"\xEF\xBB\xBF{\"adcheckurl\":\"http://other.test/a.php\",\"adver\":\"4\"}", true},
               {R"(["adcheckurl","adver"])", false},
               {R"({"adcheckurl":"http://other.test/a.php"})", false},
               {"not json", false}};
  for (const auto& c : cases) {
    std::wstring script = L"s", version = L"0";
    EXPECT_EQ(ReadAdConfig(c.text, &script, &version), c.ok) << c.text;
    EXPECT_EQ(script, c.ok ? L"http://other.test/a.php" : L"s") << c.text;
    EXPECT_EQ(version, c.ok ? L"4" : L"0") << c.text;
  }
}

// Only the last part of the address is kept, and only when it is a plain name. Backslash paths, an
// empty part, "." and "..", colons, the reserved device name "con", a query and a trailing dot all
// give "".
TEST(AdRequest, PicturesAreKeptOnlyUnderAPlainFileName) {
  struct {
    const wchar_t* imgsrc;
    const wchar_t* name;
  } cases[] = {{L"http://ad.test/ad/img/ad_sweep.png", L"ad_sweep.png"},
               {L"ad.png", L"ad.png"},
               {L"http://ad.test/ad/img/..\\x.png", L""},
               {L"http://ad.test/ad/img/..\\..\\..\\Windows\\x.png", L""},
               {L"http://ad.test/ad/img/", L""},
               {L"http://ad.test/ad/img/..", L""},
               {L"http://ad.test/ad/img/.", L""},
               {L"http://ad.test/C:x.png", L""},
               {L"http://ad.test/x.png:stream", L""},
               {L"http://ad.test/con.png", L""},
               {L"http://ad.test/x.png?size=2", L""},
               {L"http://ad.test/x.png.", L""}};
  for (const auto& c : cases) EXPECT_EQ(AdPictureFileName(c.imgsrc), c.name) << c.imgsrc;
}

TEST(AdDrawing, PlacesPictureAndTitleByTheLayout) {
  // The placement is left 10, top 5, width 180, height 60.
  const AdPlacement p{10, 5, 180, 60};
  // picture 40 x 30, title 70 x 14, letter "a" 12 high
  struct {
    int layout;
    bool picture, title, titleFirst;
    AdBox pictureBox, titleBox;
  } cases[] = {
      {0, true, true, false, {10, 5, 50, 35}, {50, 5 + 9, 230, 65}},
      {1, true, true, false, {10, 5, 50, 35}, {10, 35, 190, 65}},
      {2, true, true, true, {80, 5, 120, 35}, {10, 14, 190, 65}},
      {3, true, true, true, {10, 19, 50, 49}, {10, 5, 190, 65}},
      {4, false, false, false, {}, {}},
      {5, false, true, false, {}, {10, 5, 190, 65}},
      {9, false, false, false, {}, {}},
  };
  // The expected boxes follow from the sizes. In layout 0 the title's top 14 = 5 + (30 − 12) / 2,
  // and its right 230 = 50 + 180. In layout 2 the centred picture's left is 80 = 10 + (180 − 40) /
  // 2. In layout 3 the picture's top is 19 = 5 + 14, below the title.
  for (const auto& c : cases) {
    AdDrawing d = AdLayoutDrawing(c.layout, p, true, 40, 30, 70, 14, 12);
    EXPECT_EQ(d.layout, c.layout);
    EXPECT_EQ(d.picture, c.picture) << c.layout;
    EXPECT_EQ(d.title, c.title) << c.layout;
    EXPECT_EQ(d.titleFirst, c.titleFirst) << c.layout;
    auto same = [](const AdBox& a, const AdBox& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    if (c.picture) EXPECT_TRUE(same(d.pictureBox, c.pictureBox)) << c.layout;
    if (c.title) EXPECT_TRUE(same(d.titleBox, c.titleBox)) << c.layout;
  }
  // Without a picture a picture layout becomes title only and draws nothing this time.
  for (int layout : {0, 1, 2, 3}) {
    // Each picture layout 0 to 3 without a picture is expected to report layout 5 and draw neither
    // part.
    AdDrawing d = AdLayoutDrawing(layout, p, false, 0, 0, 70, 14, 12);
    EXPECT_EQ(d.layout, 5);
    EXPECT_FALSE(d.picture || d.title) << layout;
  }
}

}  // namespace
}  // namespace omk
