#pragma once
// The outward links of the About box, the Like It window and the completion
// page: the product page shared on the social services, the e-mail that
// recommends the product, the maker's pages and the support address. The
// product's own data (the product page) is the last value of every share
// link, as it stands.
#include <string>

namespace omk {

// web_site: the product web site, no trailing "/".
std::wstring ProductPageAddress(const std::wstring& web_site);

std::wstring FacebookShareAddress(const std::wstring& web_site);
std::wstring TwitterStatusAddress(const std::wstring& web_site);
std::wstring GooglePlusShareAddress(const std::wstring& web_site);

// A "mailto:" address with no recipient whose subject recommends the product
// and whose HTML body links to the product page; subject and body are
// percent-encoded as mail addresses require.
std::wstring RecommendMailAddress(const std::wstring& web_site);

// The maker's page through the social service's like box, the maker's page
// on the other service, and the product's reviews on a download portal.
std::wstring FacebookLikeBoxAddress();
std::wstring MakerTwitterAddress();
std::wstring ReviewPageAddress();

// The support address, and a "mailto:" address for it.
std::wstring SupportMailAddress();
std::wstring SupportMailLink();

// The site's name as the About box shows it: the host of the web site.
std::wstring SiteName(const std::wstring& web_site);

}  // namespace omk
