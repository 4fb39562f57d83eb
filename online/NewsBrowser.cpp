/*
 * Hosts the WebBrowser control in atl.dll's container window and forwards the top document's
 * complete and error events to the view's callbacks. Create must run first. It starts OLE, loads
 * the container, makes the hidden child window, takes the control's IWebBrowser2 and connects an
 * EventSink. Until it succeeds, Navigate and PrepareBody return false and Place does nothing.
 * State keeps every handle and interface so that the destructor can release them in reverse order.
 */
#include "online/NewsBrowser.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <ole2.h>

#include "platform/DiagnosticLog.h"

namespace omk {

namespace {

using AtlAxWinInitCall = BOOL(WINAPI*)();
using AtlAxGetControlCall = HRESULT(WINAPI*)(HWND, IUnknown**);

// Owns one COM reference. Out releases any held pointer before handing out its address, so the
// same ComRef can be filled again without leaking. Copying is deleted so that the pointer is
// released exactly once.
template <typename T>
struct ComRef {
  T* p = nullptr;
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() { Reset(); }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
  T** Out() {
    Reset();
    return &p;
  }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// Owns a BSTR for the length of one call. PrepareBody's VARIANT borrows it without copying, so it
// must outlive that call.
struct Bstr {
  BSTR b;
  explicit Bstr(const wchar_t* text) : b(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(b); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
};

// Receives the browser's events (DWebBrowserEvents2) through IDispatch::Invoke
// and hands the two the window needs to the view; everything else is ignored.
class EventSink final : public IDispatch {
 public:
  explicit EventSink(NewsPageView& view, IUnknown* browser) : view_(view), browser_(browser) {}
  void Detach() { detached_ = true; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_DWebBrowserEvents2)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    try {
      // After Detach the view may be gone, so events that arrive while the browser still holds the
      // sink are dropped.
      if (detached_) return S_OK;
      if (id != DISPID_DOCUMENTCOMPLETE && id != DISPID_NAVIGATEERROR) return S_OK;
      // Frames raise these too: only the top document counts. Its first
      // argument (the last in the array) is the browser that raised it.
      if (!params || params->cArgs == 0 || !IsTop(params->rgvarg[params->cArgs - 1])) return S_OK;
      if (id == DISPID_DOCUMENTCOMPLETE) {
        if (view_.OnDocumentComplete) view_.OnDocumentComplete();
      } else if (view_.OnNavigateError) {
        view_.OnNavigateError();
      }
    } catch (...) {
      LogDiagnostic(L"news browser event", L"exception");
    }
    return S_OK;
  }

 private:
  bool IsTop(const VARIANT& v) const {
    // The raising browser may come by value or by reference, and any other variant type counts as
    // not the top document.
    IDispatch* raiser = v.vt == VT_DISPATCH ? v.pdispVal : (v.vt == (VT_DISPATCH | VT_BYREF) && v.ppdispVal ? *v.ppdispVal : nullptr);
    if (!raiser) return false;
    ComRef<IUnknown> unknown;
    // COM identity makes IUnknown pointers comparable, so a frame's browser yields a different
    // IUnknown from the top control's.
    if (FAILED(raiser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.Out())))) return false;
    return unknown.p == browser_;
  }

  // Starts at 1 for the reference that Create keeps, which the destructor gives up with its
  // Release.
  LONG refs_ = 1;
  NewsPageView& view_;
  IUnknown* browser_;  // identity of the top browser; not held
  bool detached_ = false;
};

}  // namespace

struct NewsBrowser::State {
  bool oleStarted = false;
  HMODULE atl = nullptr;
  HWND window = nullptr;
  ComRef<IWebBrowser2> browser;
  ComRef<IConnectionPoint> point;
  EventSink* sink = nullptr;
  DWORD cookie = 0;
};

NewsBrowser::NewsBrowser() : state_(std::make_unique<State>()) {}

NewsBrowser::~NewsBrowser() {
  State& s = *state_;
  // Unadvise comes first so that the browser stops calling the sink. Detach follows in case the
  // browser still holds the sink and calls later, and then the creation reference is dropped.
  if (s.point && s.cookie) s.point->Unadvise(s.cookie);
  s.point.Reset();
  if (s.sink) {
    s.sink->Detach();
    s.sink->Release();
  }
  if (s.browser) s.browser->Stop();
  s.browser.Reset();
  if (s.window && IsWindow(s.window)) DestroyWindow(s.window);
  // The library stays loaded: its window class and objects may outlive this view.
  if (s.oleStarted) OleUninitialize();
}

HWND NewsBrowser::Window() const { return state_->window; }

bool NewsBrowser::Create(HWND parent) {
  State& s = *state_;
  // A second call makes nothing new and only reports whether the first call got a browser.
  if (s.window) return s.browser.p != nullptr;
  HRESULT ole = OleInitialize(nullptr);
  // S_FALSE (OLE already started on this thread) also counts, because every successful
  // OleInitialize must be balanced by the OleUninitialize in the destructor.
  s.oleStarted = SUCCEEDED(ole);
  s.atl = LoadLibraryW(L"atl.dll");
  auto init = s.atl ? reinterpret_cast<AtlAxWinInitCall>(GetProcAddress(s.atl, "AtlAxWinInit")) : nullptr;
  auto control = s.atl ? reinterpret_cast<AtlAxGetControlCall>(GetProcAddress(s.atl, "AtlAxGetControl")) : nullptr;
  if (!init || !control || !init()) {
    LogDiagnostic(L"news browser", L"the control container is missing");
    return false;
  }
  // The window text is the ProgID that the container creates inside the window. Without WS_VISIBLE
  // the window stays hidden until Place shows it.
  s.window = CreateWindowExW(0, L"AtlAxWin", L"Shell.Explorer.2", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, parent,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  ComRef<IUnknown> unknown;
  if (!s.window || FAILED(control(s.window, unknown.Out())) || !unknown ||
      FAILED(unknown->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(s.browser.Out())))) {
    LogDiagnostic(L"news browser", L"the browser control could not be created");
    return false;
  }
  // Silent keeps the control from showing dialog boxes of its own.
  s.browser->put_Silent(VARIANT_TRUE);
  ComRef<IConnectionPointContainer> points;
  if (SUCCEEDED(s.browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(points.Out()))) &&
      SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, s.point.Out()))) {
    // The sink compares event raisers against the control's IUnknown, which was taken from the
    // container before the query for IWebBrowser2.
    s.sink = new EventSink(*this, unknown.p);
    if (FAILED(s.point->Advise(s.sink, &s.cookie))) s.cookie = 0;
  }
  // Without the connection no document-complete or error callback can run, so Create fails.
  // Whatever was already made is released by the destructor.
  if (!s.cookie) {
    LogDiagnostic(L"news browser", L"the browser's events cannot be received");
    return false;
  }
  return true;
}

bool NewsBrowser::Navigate(const std::wstring& url) {
  if (!state_->browser) return false;
  Bstr address(url.c_str());
  // VT_EMPTY for the flags, target frame, post data and headers gives a plain navigation in this
  // window.
  VARIANT empty;
  VariantInit(&empty);
  return SUCCEEDED(state_->browser->Navigate(address.b, &empty, &empty, &empty, &empty));
}

void NewsBrowser::Place(const RECT& r) {
  if (!state_->window) return;
  SetWindowPos(state_->window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool NewsBrowser::PrepareBody() {
  if (!state_->browser) return false;
  ComRef<IDispatch> documentDispatch;
  ComRef<IHTMLDocument2> document;
  ComRef<IHTMLElement> body;
  ComRef<IHTMLStyle> style;
  if (FAILED(state_->browser->get_Document(documentDispatch.Out())) || !documentDispatch ||
      FAILED(documentDispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(document.Out()))) ||
      FAILED(document->get_body(body.Out())) || !body)
    return false;
  Bstr scroll(L"scroll"), no(L"no"), none(L"none"), zero(L"0px");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = no.b;
  // Setting scroll="no" on the body hides its scroll bars. A failing step returns false without
  // undoing the earlier steps.
  if (FAILED(body->setAttribute(scroll.b, value, 0))) return false;
  if (FAILED(body->get_style(style.Out())) || !style) return false;
  return SUCCEEDED(style->put_border(none.b)) && SUCCEEDED(style->put_margin(zero.b));
}

}  // namespace omk
