#pragma once
// The calls Aidmate makes into the community site's pages: it tells a page
// that it runs inside the client (softwareClient, with the token once the
// user has signed in) and asks the new-question page for its screenshot
// button. The browser's document is reached through TPageDocument, so the
// rules hold for any document that can run a script.
#include <string>

namespace omk {

class TPageDocument {
 public:
  virtual ~TPageDocument() = default;
  // The address of the browser's current document; empty when there is none.
  virtual std::wstring Address() const = 0;
  // Runs one line of JavaScript in the document's window. False when there
  // is no document or it has no window (nothing ran).
  virtual bool RunScript(const std::wstring& script) = 0;
};

// softwareClient("token"): the token as a JavaScript string literal.
std::wstring SoftwareClientScript(const std::wstring& token);
// softwareClient() without an argument: the topic window's form.
std::wstring SoftwareClientBareScript();
std::wstring ShowScreenshotButtonScript();

// Whether the document's address, in lower case, begins with the site's.
bool IsSitePage(const TPageDocument& document, const std::wstring& site);

// The main window's document completed at completedAddress: the new-question
// page is asked for its screenshot button; then the first site page of the
// window is told with the empty text, and pageTold is set once it was.
void MainDocumentCompleted(TPageDocument& document, const std::wstring& completedAddress, const std::wstring& site,
                           bool& pageTold);
// After a sign-in: a site page shown now is told the token (pageTold set).
void NotifyPage(TPageDocument& document, const std::wstring& site, const std::wstring& token, bool& pageTold);
// The topic window's document completed: a site page is told without argument.
void TopicDocumentCompleted(TPageDocument& document, const std::wstring& site);

}  // namespace omk
