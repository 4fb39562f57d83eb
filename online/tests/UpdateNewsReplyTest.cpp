/*
 * Table-driven tests for the update and news reply readers and for the decisions made from their
 * results. Each case passes an INI-style text to ReadUpdateReply or ReadNewsReply and checks every
 * field. Empty, malformed or out-of-range text falls back to the expected defaults under kSite.
 * The last two tests check OffersNewerBuild and IsNewsToShow on replies built by hand.
 */
#include <gtest/gtest.h>

#include "online/NewsReply.h"
#include "online/UpdateReply.h"

namespace omk {
namespace {

// The site passed to each reader; every expected default page lies under it.
const std::wstring kSite = L"http://www.example.test";

struct UpdateCase {
  const wchar_t* text;
  int build;
  const wchar_t* page;
};

TEST(UpdateReply, ReadsBuildAndPageWithTheirDefaults) {
  // The default build is the current build passed in (65). Section and key names match in any
  // case, and values are trimmed. A build with trailing letters, an empty NewGetUrl, or a section
  // other than VerInfo all leave the defaults.
  const UpdateCase cases[] = {
      {L"[VerInfo]\r\nBuild=66\r\nNewGetUrl=http://dl.example.test/get.html\r\n", 66, L"http://dl.example.test/get.html"},
      {L"", 65, L"http://www.example.test/download.html"},
      {L"<html>not a document</html>", 65, L"http://www.example.test/download.html"},
      {L"[verinfo]\nbuild = 64 \n", 64, L"http://www.example.test/download.html"},
      {L"[VerInfo]\nBuild=66abc\nNewGetUrl=\n", 65, L"http://www.example.test/download.html"},
      {L"[Other]\nBuild=99\n", 65, L"http://www.example.test/download.html"},
  };
  for (const UpdateCase& c : cases) {
    UpdateReply reply = ReadUpdateReply(c.text, 65, kSite);
    EXPECT_EQ(reply.build, c.build) << c.text;
    EXPECT_EQ(reply.download_page, c.page) << c.text;
  }
}

// Only 66 against the current 65 counts as newer; an equal or lower build does not.
TEST(UpdateReply, OnlyAHigherBuildIsNewer) {
  for (auto [build, newer] : {std::pair{66, true}, {65, false}, {64, false}})
    EXPECT_EQ(OffersNewerBuild({build, L""}, 65), newer) << build;
}

struct NewsCase {
  const wchar_t* text;
  int msg_id, width, height;
  const wchar_t* page;
};

TEST(NewsReply, ReadsMessageAndPageSizeWithTheirDefaults) {
  // In the fourth case a negative width and a very large height both come back as 0. In the fifth,
  // an unreadable MsgID gives 0 while the valid sizes 2000 and 12 are kept.
  const NewsCase cases[] = {
      {L"[Msg]\r\nMsgID=7\r\nUrl=http://n.example.test/7.html\r\nFormWidth=300\r\nFormHeight=200\r\n", 7, 300, 200,
       L"http://n.example.test/7.html"},
      {L"[Msg]\r\nMsgID=3\r\n", 3, 0, 0, L"http://www.example.test/news/msg.html"},
      {L"", 0, 0, 0, L"http://www.example.test/news/msg.html"},
      {L"[MSG]\nmsgid= 4 \nUrl=\nFormWidth=-5\nFormHeight=999999\n", 4, 0, 0,
       L"http://www.example.test/news/msg.html"},
      {L"[Msg]\nMsgID=x\nFormWidth=2000\nFormHeight=12\n", 0, 2000, 12, L"http://www.example.test/news/msg.html"},
  };
  for (const NewsCase& c : cases) {
    NewsReply reply = ReadNewsReply(c.text, kSite);
    EXPECT_EQ(reply.msg_id, c.msg_id) << c.text;
    EXPECT_EQ(reply.width, c.width) << c.text;
    EXPECT_EQ(reply.height, c.height) << c.text;
    EXPECT_EQ(reply.page, c.page) << c.text;
  }
}

TEST(NewsReply, ShowsOnlyANewMessageOnAWebPage) {
  struct {
    int id, last;
    const wchar_t* page;
    bool show;
  } cases[] = {
      {5, 4, L"http://n.example.test/", true},   {5, 5, L"http://n.example.test/", false},
      {0, 4, L"http://n.example.test/", false},  {-1, 4, L"https://n.example.test/", false},
      {5, 0, L"https://n.example.test/", true},  {5, 4, L"file:///c:/windows/win.ini", false},
      {5, 4, L"javascript:alert(1)", false},
  };
  for (const auto& c : cases) {
    NewsReply reply;
    reply.msg_id = c.id;
    reply.page = c.page;
    EXPECT_EQ(IsNewsToShow(reply, c.last), c.show) << c.id << " " << c.last << " " << c.page;
  }
}

}  // namespace
}  // namespace omk
