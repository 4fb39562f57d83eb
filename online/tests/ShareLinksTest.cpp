/*
 * Tests how the share, mail and like-box addresses are built from a site address, and how the site
 * name is taken from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/ShareLinks.h"

namespace omk {
namespace {

const std::wstring kSite = L"http://www.example.test";
// The product page is the site plus a fixed page path, and every share link must end with it.
const std::wstring kProduct = L"http://www.example.test/orvelmendkit.html";

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  // The size check comes first, so the start offset cannot underflow for a short text.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ShareLinks, EveryShareLinkEndsWithTheProductPageAsItStands) {
  struct {
    std::wstring address;
    const wchar_t* parameter;
  } links[] = {{FacebookShareAddress(kSite), L"share.php?u="},
               {TwitterStatusAddress(kSite), L"/home/?status="},
               {GooglePlusShareAddress(kSite), L"share?url="}};
  for (const auto& link : links) {
    EXPECT_TRUE(EndsWith(link.address, std::wstring(link.parameter) + kProduct)) << link.address;
    EXPECT_EQ(link.address.rfind(L"https://", 0), 0u) << link.address;
  }
}

TEST(ShareLinks, TheRecommendationMailHasNoRecipientItsSubjectAndALinkedBody) {
  const std::wstring mail = RecommendMailAddress(kSite);
  // The mail has no recipient. Its subject and HTML body are percent-encoded, so spaces become
  // %20, '<' becomes %3C, and the link's own slashes become %2F.
  EXPECT_EQ(mail,
            L"mailto:?subject=Please%20Try%20Orvel%20Mendkit%21&body="
            L"%3Chtml%3E%3Cbody%3E%3Ca%20href%3D%22http%3A%2F%2Fwww.example.test%2Forvelmendkit.html%22%3E"
            L"Please%20Try%20Orvel%20Mendkit%21%3C%2Fa%3E%20It%20will%20help%20fix%20your%20PC%20errors%20for%20free."
            L"%3C%2Fbody%3E%3C%2Fhtml%3E");
  // A site address outside ASCII goes as UTF-8.
  EXPECT_NE(RecommendMailAddress(L"http://\u00e9.test").find(L"%C3%A9.test"), std::wstring::npos);
}

TEST(ShareLinks, LikeBoxCarriesItsDesignAndTheSiteNameIsTheHost) {
  const std::wstring box = FacebookLikeBoxAddress();
  for (const wchar_t* part : {L"width=292", L"height=62", L"colorscheme=light", L"show_faces=false",
                              L"header=false", L"stream=false", L"show_border=true", L"appId="})
    EXPECT_NE(box.find(part), std::wstring::npos) << part;
  EXPECT_EQ(SupportMailLink(), L"mailto:" + SupportMailAddress());
  // SiteName keeps the host and any port but drops the scheme and path. Text with no scheme comes
  // back as it is.
  for (auto [site, name] : {std::pair{L"http://www.orvelsoft.example", L"www.orvelsoft.example"},
                            {L"http://127.0.0.1:8080/web", L"127.0.0.1:8080"},
                            {L"www.plain.example", L"www.plain.example"}})
    EXPECT_EQ(SiteName(site), name);
}

}  // namespace
}  // namespace omk
