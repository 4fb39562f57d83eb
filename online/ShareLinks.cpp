/*
 * Assembles the outward links from the product web site and fixed addresses, with no state kept
 * between calls. Only the e-mail recommendation encodes anything, and it does so through
 * MailEncoded.
 */
#include "online/ShareLinks.h"

namespace omk {

namespace {

constexpr wchar_t kProductName[] = L"Orvel Mendkit";
constexpr wchar_t kMakerPage[] = L"https://www.facebook.com/orvelsoft";
constexpr wchar_t kMakerAppId[] = L"192837465019283";

// RFC 6068: everything but unreserved characters percent-encoded, as UTF-8.
std::wstring MailEncoded(const std::wstring& text) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring out;
  // Each UTF-16 unit is taken on its own: units up to 0x7F give one byte, units up to 0x7FF give
  // two, and the rest give three.
  for (wchar_t c : text) {
    const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                       c == L'-' || c == L'.' || c == L'_' || c == L'~';
    // Unreserved characters stay as they are, while space, "<", quote and "&" are escaped, so the
    // HTML body cannot end the body parameter early.
    if (plain) {
      out += c;
      continue;
    }
    unsigned char bytes[3];
    int count = 0;
    if (c < 0x80) {
      bytes[count++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      bytes[count++] = static_cast<unsigned char>(0xC0 | (c >> 6));
      bytes[count++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      bytes[count++] = static_cast<unsigned char>(0xE0 | (c >> 12));
      bytes[count++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      bytes[count++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    // For example, "é" (0xE9) gives the bytes C3 A9, written "%C3%A9", and a space gives "%20".
    for (int i = 0; i < count; ++i) {
      out += L'%';
      out += kHex[bytes[i] >> 4];
      out += kHex[bytes[i] & 0xF];
    }
  }
  return out;
}

}  // namespace

// The product page that every share link and the mail body point at.
std::wstring ProductPageAddress(const std::wstring& web_site) { return web_site + L"/orvelmendkit.html"; }

std::wstring FacebookShareAddress(const std::wstring& web_site) {
  return L"https://www.facebook.com/share.php?u=" + ProductPageAddress(web_site);
}

std::wstring TwitterStatusAddress(const std::wstring& web_site) {
  return L"https://twitter.com/home/?status=" + ProductPageAddress(web_site);
}

std::wstring GooglePlusShareAddress(const std::wstring& web_site) {
  return L"https://plus.google.com/share?url=" + ProductPageAddress(web_site);
}

std::wstring RecommendMailAddress(const std::wstring& web_site) {
  // The subject also serves as the link text inside the HTML body.
  const std::wstring subject = std::wstring(L"Please Try ") + kProductName + L"!";
  const std::wstring body = L"<html><body><a href=\"" + ProductPageAddress(web_site) + L"\">" + subject +
                            L"</a> It will help fix your PC errors for free.</body></html>";
  return L"mailto:?subject=" + MailEncoded(subject) + L"&body=" + MailEncoded(body);
}

std::wstring FacebookLikeBoxAddress() {
  return std::wstring(L"https://www.facebook.com/plugins/likebox.php?href=") + kMakerPage +
         L"&width=292&height=62&colorscheme=light&show_faces=false&header=false&stream=false&show_border=true"
         L"&appId=" + kMakerAppId;
}

std::wstring MakerTwitterAddress() { return L"https://twitter.com/orvelsoft"; }

std::wstring ReviewPageAddress() { return L"https://downloads.softportal.example/orvel-mendkit/reviews"; }

std::wstring SupportMailAddress() { return L"support@orvelsoft.example"; }

std::wstring SupportMailLink() { return L"mailto:" + SupportMailAddress(); }

std::wstring SiteName(const std::wstring& web_site) {
  std::wstring host = web_site;
  const size_t scheme = host.find(L"://");
  if (scheme != std::wstring::npos) host.erase(0, scheme + 3);
  const size_t slash = host.find(L'/');
  if (slash != std::wstring::npos) host.erase(slash);
  return host;
}

}  // namespace omk
