#include "controls/Accessible.h"

#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/WinControl.h"

namespace omk {

namespace {

BSTR ToBstr(const std::wstring& s) { return s.empty() ? nullptr : SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }

class ClientAccessible final : public IAccessible {
 public:
  explicit ClientAccessible(HWND hwnd) : hwnd_(hwnd) {}
  virtual ~ClientAccessible() = default;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: not offered.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!Control()) return CO_E_OBJNOTCONNECTED;
    return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    if (!Control()) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(Children().size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    if (!child) return E_POINTER;
    *child = nullptr;
    return S_FALSE;  // every child is a simple element
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    return Answer(id, name, [](TControl& self) {
      std::wstring caption = self.Caption();
      return caption.empty() ? self.Name() : caption;
    }, [](TQuelUIGraphicControl& c) { return c.AccessibleName(); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    if (value) *value = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override {
    return Answer(id, text, [](TControl& self) { return self.Hint(); },
                  [](TQuelUIGraphicControl& c) { return c.ShowHint() ? c.Hint() : std::wstring(); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    TQuelUIGraphicControl* c = nullptr;
    HRESULT hr = Resolve(id, c);
    if (FAILED(hr)) return hr;
    role->vt = VT_I4;
    role->lVal = c ? static_cast<LONG>(c->AccessibleRole()) : ROLE_SYSTEM_CLIENT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    TQuelUIGraphicControl* c = nullptr;
    HRESULT hr = Resolve(id, c);
    if (FAILED(hr)) return hr;
    state->vt = VT_I4;
    state->lVal = c ? static_cast<LONG>(c->AccessibleState()) : (IsWindowEnabled(hwnd_) ? 0 : STATE_SYSTEM_UNAVAILABLE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help) *help = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    if (shortcut) *shortcut = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
    return Answer(id, action, [](TControl&) { return std::wstring(); },
                  [](TQuelUIGraphicControl& c) { return c.AccessibleAction(); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override {
    if (!left || !top || !width || !height) return E_POINTER;
    TQuelUIGraphicControl* c = nullptr;
    HRESULT hr = Resolve(id, c);
    if (FAILED(hr)) return hr;
    RECT r{};
    if (c) r = c->PixelBounds();
    else GetClientRect(hwnd_, &r);
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    VariantInit(end);
    if (!Control()) return CO_E_OBJNOTCONNECTED;
    long n = static_cast<long>(Children().size());
    long from = start.vt == VT_I4 ? start.lVal : CHILDID_SELF;
    long to = 0;
    if (from == CHILDID_SELF) {
      if (dir == NAVDIR_FIRSTCHILD) to = n >= 1 ? 1 : 0;
      else if (dir == NAVDIR_LASTCHILD) to = n;
    } else if (dir == NAVDIR_NEXT) {
      to = from < n ? from + 1 : 0;
    } else if (dir == NAVDIR_PREVIOUS) {
      to = from > 1 ? from - 1 : 0;
    }
    if (to <= 0) return S_FALSE;
    end->vt = VT_I4;
    end->lVal = to;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    VariantInit(hit);
    TWinControl* w = Control();
    if (!w) return CO_E_OBJNOTCONNECTED;
    POINT pt{x, y};
    ScreenToClient(hwnd_, &pt);
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, pt)) return S_FALSE;
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    auto kids = Children();
    for (size_t i = kids.size(); i-- > 0;) {
      RECT r = kids[i]->PixelBounds();
      if (PtInRect(&r, pt)) {
        hit->lVal = static_cast<LONG>(i + 1);
        break;
      }
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    TQuelUIGraphicControl* c = nullptr;
    HRESULT hr = Resolve(id, c);
    if (FAILED(hr)) return hr;
    if (!c || c->AccessibleAction().empty() || !c->Enabled()) return DISP_E_MEMBERNOTFOUND;
    // Run later from the message loop, not inside the caller's COM call.
    PostMessageW(hwnd_, TWinControl::kAccessibleActionMessage, static_cast<WPARAM>(id.lVal), 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  TWinControl* Control() const { return dynamic_cast<TWinControl*>(Window::FromHandle(hwnd_)); }
  std::vector<TQuelUIGraphicControl*> Children() const {
    TWinControl* w = Control();
    return w ? w->AccessibleChildren() : std::vector<TQuelUIGraphicControl*>();
  }
  HRESULT Resolve(const VARIANT& id, TQuelUIGraphicControl*& out) const {
    out = nullptr;
    TWinControl* w = Control();
    if (!w) return CO_E_OBJNOTCONNECTED;
    if (id.vt != VT_I4) return E_INVALIDARG;
    if (id.lVal == CHILDID_SELF) return S_OK;
    auto kids = w->AccessibleChildren();
    if (id.lVal < 1 || static_cast<size_t>(id.lVal) > kids.size()) return E_INVALIDARG;
    out = kids[static_cast<size_t>(id.lVal - 1)];
    return S_OK;
  }
  template <typename SelfText, typename ChildText>
  HRESULT Answer(const VARIANT& id, BSTR* out, SelfText self, ChildText child) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    TQuelUIGraphicControl* c = nullptr;
    HRESULT hr = Resolve(id, c);
    if (FAILED(hr)) return hr;
    try {
      std::wstring text = c ? child(*c) : self(*Control());
      *out = ToBstr(text);
      return *out ? S_OK : S_FALSE;
    } catch (...) {
      return E_FAIL;
    }
  }

  HWND hwnd_;
  LONG refs_ = 1;
};

}  // namespace

IAccessible* CreateClientAccessible(TWinControl& control) { return new ClientAccessible(control.Handle()); }

}  // namespace omk
