#pragma once
// The page document of a TBrowserHost: its current document's address, and
// one-line scripts run in the document's window as JavaScript.
#include "assist/BrowserHost.h"
#include "assist/PageCalls.h"

namespace omk {

class TBrowserDocument : public TPageDocument {
 public:
  explicit TBrowserDocument(TBrowserHost& host) : host_(host) {}
  std::wstring Address() const override;
  bool RunScript(const std::wstring& script) override;

 private:
  TBrowserHost& host_;
};

}  // namespace omk
