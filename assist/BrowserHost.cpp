// How the browser control is hosted, and why this way.
//
// The control is an OLE embedding object: it only shows and works once a
// container gives it a client site (where it lives), an in-place site and a
// frame (the window it draws into and the borders and menus it may ask
// for), a document host handler (the user-interface flags, context menus,
// accelerators) and a sink for its events. Class libraries wrap all of that
// in templates and macros; we host exactly one kind of control and need
// five events, so one small object, BrowserSite, implements the few
// interfaces by hand, and a reader can follow every call the control makes
// into us. The object is reference counted as COM wants, but its life is
// bound to the TBrowserHost that made it: Destroy() cuts the link, so a late
// call from the control finds no host and does nothing.
//
// No exception leaves a COM method: the only ones that run our code (the
// events in Invoke) catch and log everything.
#include "assist/BrowserHost.h"

#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>

#include "platform/DiagnosticLog.h"

namespace omk {

class BrowserSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IDocHostUIHandler,
                          public IDispatch {
 public:
  explicit BrowserSite(TBrowserHost* host) : host_(host) {}
  void Detach() { host_ = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IDocHostUIHandler) {
      *out = static_cast<IDocHostUIHandler*>(this);
    } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
      *out = static_cast<IDispatch*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleClientSite: the control lives in a window that never saves it.
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (for the in-place site and the frame alike): our window.
  STDMETHODIMP GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = host_ ? host_->parent_ : nullptr;
    return *out ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite: the control may always go active in our window, at
  // the rectangle the host was given.
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) override {
    if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *doc = nullptr;
    const RECT rect = host_ ? host_->rect_ : RECT{};
    *pos = rect;
    *clip = rect;
    info->fMDIApp = FALSE;
    info->hwndFrame = host_ ? host_->parent_ : nullptr;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool bars, menus or
  // status line of the control's own.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler: the default user-interface flags and the control's
  // own context menus and keys.
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
    if (!info || info->cbSize < sizeof(DOCHOSTUIINFO)) return E_INVALIDARG;
    info->dwFlags = 0;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
  }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return S_FALSE;
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
    if (key) *key = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetExternal(IDispatch** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
    if (out) *out = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** out) override {
    if (out) *out = nullptr;
    return S_FALSE;
  }

  // IDispatch: the control's events (DWebBrowserEvents2).
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    try {
      if (host_ && params) Dispatch(id, *params);
    } catch (...) {
      LogCaughtException(L"browser event");
    }
    return S_OK;
  }

 private:
  ~BrowserSite() = default;

  // The events' arguments come in reverse order; addresses are VARIANTs
  // holding a BSTR, directly or by reference.
  static std::wstring Text(const VARIANTARG& arg) {
    const VARIANT* v = &arg;
    if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v)) v = V_VARIANTREF(v);
    if (V_VT(v) == VT_BSTR && V_BSTR(v)) return std::wstring(V_BSTR(v), SysStringLen(V_BSTR(v)));
    if (V_VT(v) == (VT_BSTR | VT_BYREF) && V_BSTRREF(v) && *V_BSTRREF(v)) return *V_BSTRREF(v);
    return std::wstring();
  }
  static long Number(const VARIANTARG& arg) {
    const VARIANT* v = &arg;
    if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v)) v = V_VARIANTREF(v);
    if (V_VT(v) == VT_I4) return V_I4(v);
    if (V_VT(v) == (VT_I4 | VT_BYREF) && V_I4REF(v)) return *V_I4REF(v);
    return 0;
  }
  static VARIANT_BOOL* CancelFlag(const VARIANTARG& arg) {
    return V_VT(&arg) == (VT_BOOL | VT_BYREF) ? V_BOOLREF(&arg) : nullptr;
  }

  void Dispatch(DISPID id, const DISPPARAMS& p) {
    switch (id) {
      case DISPID_BEFORENAVIGATE2:  // pDisp, url, flags, target, post data, headers, cancel
        if (p.cArgs == 7 && host_->OnBeforeNavigate) {
          bool cancel = false;
          host_->OnBeforeNavigate(Text(p.rgvarg[5]), cancel);
          if (VARIANT_BOOL* flag = CancelFlag(p.rgvarg[0])) *flag = cancel ? VARIANT_TRUE : VARIANT_FALSE;
        }
        break;
      case DISPID_NAVIGATECOMPLETE2:  // pDisp, url
        if (p.cArgs == 2 && host_->OnNavigateComplete) host_->OnNavigateComplete(Text(p.rgvarg[0]));
        break;
      case DISPID_DOCUMENTCOMPLETE:  // pDisp, url
        if (p.cArgs == 2 && host_->OnDocumentComplete) host_->OnDocumentComplete(Text(p.rgvarg[0]));
        break;
      case DISPID_NAVIGATEERROR:  // pDisp, url, target, status, cancel
        if (p.cArgs == 5 && host_->OnNavigateError) host_->OnNavigateError(Text(p.rgvarg[3]), Number(p.rgvarg[1]));
        break;
      default:
        break;
    }
  }

  LONG refs_ = 1;
  TBrowserHost* host_;
};

TBrowserHost::TBrowserHost() = default;

TBrowserHost::~TBrowserHost() { Destroy(); }

bool TBrowserHost::Create(HWND parent, const RECT& rect) {
  Destroy();
  parent_ = parent;
  rect_ = rect;
  site_ = new BrowserSite(this);
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(object_.Put()))) ||
      FAILED(object_->SetClientSite(static_cast<IOleClientSite*>(site_)))) {
    LogDiagnostic(L"browser control", L"cannot be created");
    Destroy();
    return false;
  }
  browser_ = object_.As<IWebBrowser2>(IID_IWebBrowser2);
  auto container = object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  if (!browser_ || !container ||
      FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, events_.Put())) ||
      FAILED(events_->Advise(static_cast<IDispatch*>(site_), &cookie_))) {
    LogDiagnostic(L"browser control", L"its events cannot be connected");
    Destroy();
    return false;
  }
  RECT where = rect;
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_), 0, parent,
                             &where))) {
    LogDiagnostic(L"browser control", L"cannot be activated");
    Destroy();
    return false;
  }
  SetBounds(rect);
  return true;
}

void TBrowserHost::SetBounds(const RECT& rect) {
  rect_ = rect;
  if (!object_) return;
  if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->SetObjectRects(&rect_, &rect_);
}

bool TBrowserHost::Navigate(const std::wstring& url) {
  if (!browser_) return false;
  BSTR address = SysAllocString(url.c_str());
  if (!address) return false;
  VARIANT empty;
  VariantInit(&empty);
  const HRESULT hr = browser_->Navigate(address, &empty, &empty, &empty, &empty);
  SysFreeString(address);
  return SUCCEEDED(hr);
}

bool TBrowserHost::Refresh() { return browser_ && SUCCEEDED(browser_->Refresh()); }

std::wstring TBrowserHost::LocationUrl() const {
  if (!browser_) return std::wstring();
  BSTR url = nullptr;
  if (FAILED(browser_->get_LocationURL(&url)) || !url) return std::wstring();
  std::wstring text(url, SysStringLen(url));
  SysFreeString(url);
  return text;
}

HWND TBrowserHost::ControlWindow() const {
  HWND hwnd = nullptr;
  if (object_) {
    if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&hwnd);
  }
  return hwnd;
}

void TBrowserHost::Destroy() {
  if (events_) {
    if (cookie_) events_->Unadvise(cookie_);
    events_.Reset();
    cookie_ = 0;
  }
  browser_.Reset();
  if (object_) {
    if (auto inPlace = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    object_.Reset();
  }
  if (site_) {
    site_->Detach();
    site_->Release();
    site_ = nullptr;
  }
}

}  // namespace omk
