/*
 * Reaches the page's HTML document through the hosted control's Document property on every call,
 * so each call sees the page shown at that moment.
 */
#include "assist/BrowserDocument.h"

#include <mshtml.h>

namespace omk {
namespace {

// Null when the control is missing, has no document yet, or its document is not an HTML document.
ComPtr<IHTMLDocument2> CurrentDocument(const TBrowserHost& host) {
  ComPtr<IHTMLDocument2> document;
  if (!host.Browser()) return document;
  ComPtr<IDispatch> dispatch;
  if (FAILED(host.Browser()->get_Document(dispatch.Put())) || !dispatch) return document;
  return dispatch.As<IHTMLDocument2>(IID_IHTMLDocument2);
}

}  // namespace

std::wstring TBrowserDocument::Address() const {
  ComPtr<IHTMLDocument2> document = CurrentDocument(host_);
  if (!document) return std::wstring();
  BSTR url = nullptr;
  if (FAILED(document->get_URL(&url)) || !url) return std::wstring();
  // Copied with SysStringLen so the full BSTR length is kept before the string is freed.
  std::wstring text(url, SysStringLen(url));
  SysFreeString(url);
  return text;
}

bool TBrowserDocument::RunScript(const std::wstring& script) {
  ComPtr<IHTMLDocument2> document = CurrentDocument(host_);
  if (!document) return false;
  ComPtr<IHTMLWindow2> window;
  if (FAILED(document->get_parentWindow(window.Put())) || !window) return false;
  BSTR code = SysAllocString(script.c_str());
  BSTR language = SysAllocString(L"javascript");
  VARIANT result;
  VariantInit(&result);
  if (code && language) window->execScript(code, language, &result);  // a page without the function: no reaction
  VariantClear(&result);
  SysFreeString(code);
  SysFreeString(language);
  // True means the document's window was reached; what the script did is not reported.
  return true;
}

}  // namespace omk
