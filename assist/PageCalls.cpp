/*
 * Builds the script lines sent to the site's pages. It decides when each line runs from the
 * document's address and a pageTold flag that the caller owns. The token becomes a quoted, escaped
 * literal.
 */
#include "assist/PageCalls.h"

#include "platform/TextCase.h"

namespace omk {
namespace {

// The token comes from the server: written as a string literal it can never
// end the literal and run as script of its own.
std::wstring ScriptStringLiteral(const std::wstring& text) {
  std::wstring literal = L"\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'"': literal += L"\\\""; break;
      case L'\\': literal += L"\\\\"; break;
      case L'\r': literal += L"\\r"; break;
      case L'\n': literal += L"\\n"; break;
      // Writing '<' as \x3C keeps "</script>" out of the literal, so "a<b" becomes "a\x3Cb".
      case L'<': literal += L"\\x3C"; break;
      default: literal += c;
    }
  }
  return literal + L"\"";
}

}  // namespace

std::wstring SoftwareClientScript(const std::wstring& token) {
  return L"softwareClient(" + ScriptStringLiteral(token) + L")";
}

std::wstring SoftwareClientBareScript() { return L"softwareClient()"; }

std::wstring ShowScreenshotButtonScript() { return L"showScreenshotButton()"; }

bool IsSitePage(const TPageDocument& document, const std::wstring& site) {
  if (site.empty()) return false;
  return FoldCase(document.Address()).rfind(FoldCase(site), 0) == 0;
}

void MainDocumentCompleted(TPageDocument& document, const std::wstring& completedAddress, const std::wstring& site,
                           bool& pageTold) {
  if (completedAddress.find(L"new-topic") != std::wstring::npos) document.RunScript(ShowScreenshotButtonScript());
  // The flag is set only when the script ran, so a page without a window is told on a later
  // completion.
  if (!pageTold && IsSitePage(document, site) && document.RunScript(SoftwareClientScript(L""))) pageTold = true;
}

void NotifyPage(TPageDocument& document, const std::wstring& site, const std::wstring& token, bool& pageTold) {
  // Unlike MainDocumentCompleted, this ignores pageTold and tells even a page already told.
  if (IsSitePage(document, site) && document.RunScript(SoftwareClientScript(token))) pageTold = true;
}

void TopicDocumentCompleted(TPageDocument& document, const std::wstring& site) {
  if (IsSitePage(document, site)) document.RunScript(SoftwareClientBareScript());
}

}  // namespace omk
