/*
 * Tests the script texts sent into pages and when they are sent. A recording document takes the
 * place of the browser's, keeping each script text instead of running it. Scripts go out only when
 * the document's address belongs to the site, compared without regard to case. The told flag,
 * passed by reference, records that the page has had its softwareClient call, so the call is sent
 * once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/PageCalls.h"

namespace omk {
namespace {

// A document that records the scripts it is asked to run; without a window
// (hasWindow false) it runs none, as the browser's document does.
class RecordingDocument : public TPageDocument {
 public:
  std::wstring address;
  // False stands for a document with no script window: RunScript then records nothing and reports
  // failure.
  bool hasWindow = true;
  std::vector<std::wstring> scripts;
  std::wstring Address() const override { return address; }
  bool RunScript(const std::wstring& script) override {
    if (!hasWindow) return false;
    scripts.push_back(script);
    return true;
  }
};

const wchar_t kSite[] = L"http://ask.example/";

}  // namespace

TEST(PageCalls, ScriptTexts) {
  // The token is placed inside a double-quoted literal. The last case shows the quote, backslash
  // and newline given backslash escapes, and "<" written as \x3C, so "</script>" cannot close a
  // surrounding script element.
  EXPECT_EQ(SoftwareClientScript(L""), L"softwareClient(\"\")");
  EXPECT_EQ(SoftwareClientScript(L"a1B2-c3"), L"softwareClient(\"a1B2-c3\")");
  EXPECT_EQ(SoftwareClientBareScript(), L"softwareClient()");
  EXPECT_EQ(ShowScreenshotButtonScript(), L"showScreenshotButton()");
  // A token that would end the literal stays inside it.
  EXPECT_EQ(SoftwareClientScript(L"x\");alert(1);//\\\n</script>"),
            L"softwareClient(\"x\\\");alert(1);//\\\\\\n\\x3C/script>\")");
}

TEST(PageCalls, MainDocumentCompletedTellsTheFirstSitePageOnce) {
  struct Case {
    const char* what;
    const wchar_t* documentAddress;
    const wchar_t* completed;
    bool hasWindow;
    bool toldBefore;
    std::vector<std::wstring> scripts;
    bool toldAfter;
  };
  // The new-topic page gets showScreenshotButton before softwareClient. Once told, only the button
  // script runs again. A page off the site, or one without a window, gets nothing and leaves told
  // false.
  const Case cases[] = {
      {"start page", L"http://ask.example/?WRC", L"http://ask.example/?WRC", true, false,
       {L"softwareClient(\"\")"}, true},
      {"upper-case address", L"HTTP://ASK.example/?WRC", L"HTTP://ASK.example/?WRC", true, false,
       {L"softwareClient(\"\")"}, true},
      {"new-question page", L"http://ask.example/new-topic?token=t", L"http://ask.example/new-topic?token=t", true,
       false, {L"showScreenshotButton()", L"softwareClient(\"\")"}, true},
      {"told before", L"http://ask.example/new-topic", L"http://ask.example/new-topic", true, true,
       {L"showScreenshotButton()"}, true},
      {"a frame of another site", L"http://ask.example/x", L"http://ads.example/new-topic", true, true,
       {L"showScreenshotButton()"}, true},
      {"another site", L"http://elsewhere.example/", L"http://elsewhere.example/", true, false, {}, false},
      {"no document window", L"http://ask.example/", L"http://ask.example/", false, false, {}, false},
  };
  for (const Case& c : cases) {
    RecordingDocument doc;
    doc.address = c.documentAddress;
    doc.hasWindow = c.hasWindow;
    bool told = c.toldBefore;
    // told is both input and output: true on entry suppresses the softwareClient call, and a sent
    // call sets it.
    MainDocumentCompleted(doc, c.completed, kSite, told);
    EXPECT_EQ(doc.scripts, c.scripts) << c.what;
    EXPECT_EQ(told, c.toldAfter) << c.what;
  }
}

TEST(PageCalls, NotifyPageAndTopicPageOnlyOnTheSite) {
  RecordingDocument doc;
  doc.address = L"http://ask.example/topic/3";
  bool told = false;
  // NotifyPage sends the form that carries the token, and TopicDocumentCompleted sends the form
  // without an argument.
  NotifyPage(doc, kSite, L"tok", told);
  TopicDocumentCompleted(doc, kSite);
  EXPECT_EQ(doc.scripts, (std::vector<std::wstring>{L"softwareClient(\"tok\")", L"softwareClient()"}));
  EXPECT_TRUE(told);

  RecordingDocument other;
  // The site's address appearing inside another host's path does not count, so the match is made
  // on the start of the address.
  other.address = L"http://www.googleadservices.com/ask.example/";
  bool otherTold = false;
  NotifyPage(other, kSite, L"tok", otherTold);
  TopicDocumentCompleted(other, kSite);
  EXPECT_TRUE(other.scripts.empty());
  EXPECT_FALSE(otherTold);
}

}  // namespace omk
