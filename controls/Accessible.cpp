/*
 * Answers screen readers for a windowed control's client area with a COM object that stores only
 * the window handle. Each call looks up the TWinControl for that handle again, and returns
 * CO_E_OBJNOTCONNECTED when none is found. Child ids follow the IAccessible convention:
 * CHILDID_SELF is the area itself, and ids 1..n map to the control's accessible items 0..n-1.
 * Property getters go through Info, which takes one AccessibleInfo snapshot and turns exceptions
 * into E_FAIL. Text and Number then pick a field from that snapshot by member pointer. Default
 * actions are posted to the window instead of being run inside the COM call.
 */
#include "controls/Accessible.h"

#include <string>
#include <vector>

#include "controls/WinControl.h"
#include "platform/DiagnosticLog.h"

namespace omk {

namespace {

// An empty string yields a null BSTR, which Text reports as S_FALSE. Otherwise the copy is
// length-counted, so embedded nulls survive, and the COM caller frees it.
BSTR ToBstr(const std::wstring& s) { return s.empty() ? nullptr : SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }

// It never keeps a pointer to the control, so every method resolves the control again through
// Control().
class ClientAccessible final : public IAccessible {
 public:
  explicit ClientAccessible(HWND hwnd) : hwnd_(hwnd) {}
  virtual ~ClientAccessible() = default;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // All three interfaces give the same pointer, because IAccessible derives from IDispatch and
    // IDispatch from IUnknown. The AddRef accounts for the reference handed to the caller.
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
    // left is read before the delete, so the return value touches no freed member.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: not offered.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // A count of zero tells late-binding clients there is no type information; the rest of
    // IDispatch answers E_NOTIMPL.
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
    // Only a WS_CHILD window reports its parent's client object. For a top-level window GetParent
    // can return the owner, so the window's own OBJID_WINDOW object is used instead.
    HWND up = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd_) : nullptr;
    if (up) return AccessibleObjectFromWindow(up, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch, reinterpret_cast<void**>(parent));
    return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    TWinControl* w = Control();
    if (!w) return CO_E_OBJNOTCONNECTED;
    *count = w->AccessibleCount();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
    if (!child) return E_POINTER;
    *child = nullptr;
    // Only numbered children can be asked for; the object itself is not a child of itself.
    if (id.vt != VT_I4 || id.lVal == CHILDID_SELF) return E_INVALIDARG;
    TWinControl::AccessibleInfo info;
    HRESULT hr = Info(id, info);
    if (FAILED(hr)) return hr;
    // A null pointer with S_FALSE means the child has no object of its own and is addressed by its
    // id through this object.
    if (!info.window) return S_FALSE;  // a simple element
    return AccessibleObjectFromWindow(info.window, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                      reinterpret_cast<void**>(child));
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    // Name, value, description and default action differ only in the AccessibleInfo member they
    // read.
    return Text(id, name, &TWinControl::AccessibleInfo::name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    return Text(id, value, &TWinControl::AccessibleInfo::value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override {
    return Text(id, text, &TWinControl::AccessibleInfo::description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    // Role and state are DWORD fields returned as VT_I4.
    return Number(id, role, &TWinControl::AccessibleInfo::role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    return Number(id, state, &TWinControl::AccessibleInfo::state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    // Help, help topic and shortcut are not offered: outputs are cleared, and S_FALSE says there
    // is none.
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
    TWinControl* w = Control();
    if (!w) return CO_E_OBJNOTCONNECTED;
    int at = -2;
    try {
      at = w->AccessibleFocus();
    } catch (...) {
      return E_FAIL;
    }
    // AccessibleFocus gives an index: -1 for the window itself, 0 and up for a child, anything
    // lower for focus outside this window.
    if (at < -1) return S_FALSE;  // the focus is elsewhere
    focus->vt = VT_I4;
    // Example: index 2 becomes child id 3, and -1 becomes 0.
    focus->lVal = at + 1;         // CHILDID_SELF for the window itself
    if (at >= 0) {
      IDispatch* child = nullptr;
      // A child that has its own window is returned as its IDispatch, which the caller must
      // release; a simple element keeps its VT_I4 id.
      if (get_accChild(*focus, &child) == S_OK && child) {
        focus->vt = VT_DISPATCH;
        focus->pdispVal = child;
      }
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    // Selection is not offered: the VARIANT stays VT_EMPTY.
    VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
    return Text(id, action, &TWinControl::AccessibleInfo::action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override {
    if (!left || !top || !width || !height) return E_POINTER;
    TWinControl::AccessibleInfo info;
    HRESULT hr = Info(id, info);
    if (FAILED(hr)) return hr;
    RECT r = info.rect;
    // info.rect is in client coordinates. Mapping both corners to the screen gives the screen
    // location IAccessible expects. Example: rect 10,5-60,25 with the client origin at screen
    // 100,200 gives left 110, top 205, width 50, height 20.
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
    TWinControl* w = Control();
    if (!w) return CO_E_OBJNOTCONNECTED;
    long n = w->AccessibleCount();
    // A start that is not VT_I4 is treated as the object itself.
    long from = start.vt == VT_I4 ? start.lVal : CHILDID_SELF;
    long to = 0;
    // From the object itself only first and last child lead anywhere; every other direction leaves
    // to at 0.
    if (from == CHILDID_SELF) {
      if (dir == NAVDIR_FIRSTCHILD) to = n >= 1 ? 1 : 0;
      else if (dir == NAVDIR_LASTCHILD) to = n;
    } else if (dir == NAVDIR_NEXT || dir == NAVDIR_DOWN || dir == NAVDIR_RIGHT) {
      // Siblings are in reading order, so next, down and right all step forward. Example: with 5
      // children, from 3 gives 4, and from 5 gives 0.
      to = from < n ? from + 1 : 0;
    } else if (dir == NAVDIR_PREVIOUS || dir == NAVDIR_UP || dir == NAVDIR_LEFT) {
      // From 1, stepping back gives 0.
      to = from > 1 ? from - 1 : 0;
    }
    // 0 means no element in that direction, answered as S_FALSE with an empty VARIANT.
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
    // Hit tests come in screen coordinates. A point outside the client area gives S_FALSE with an
    // empty VARIANT.
    ScreenToClient(hwnd_, &pt);
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, pt)) return S_FALSE;
    hit->vt = VT_I4;
    // Example: AccessibleChildAt returning 2 gives child id 3.
    hit->lVal = w->AccessibleChildAt(pt) + 1;  // none: 0, the window itself
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    TWinControl::AccessibleInfo info;
    HRESULT hr = Info(id, info);
    if (FAILED(hr)) return hr;
    // Info has already checked that id is VT_I4. The object itself has no default action, nor has
    // a child whose action text is empty; DISP_E_MEMBERNOTFOUND reports that.
    if (id.lVal == CHILDID_SELF || info.action.empty()) return DISP_E_MEMBERNOTFOUND;
    // Run later from the message loop, not inside the caller's COM call.
    PostMessageW(hwnd_, TWinControl::kAccessibleActionMessage, static_cast<WPARAM>(id.lVal), 0);
    // S_OK means the action was queued, not done; wParam carries the 1-based child id.
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // dynamic_cast also gives null when the handle's Window is not a TWinControl.
  TWinControl* Control() const { return dynamic_cast<TWinControl*>(Window::FromHandle(hwnd_)); }
  HRESULT Info(const VARIANT& id, TWinControl::AccessibleInfo& out) const {
    TWinControl* w = Control();
    if (!w) return CO_E_OBJNOTCONNECTED;
    if (id.vt != VT_I4) return E_INVALIDARG;
    try {
      if (id.lVal == CHILDID_SELF) {
        out = w->AccessibleSelf();
        return S_OK;
      }
      // Example: with 4 children, id 4 reads AccessibleChild(3) and id 5 is E_INVALIDARG.
      if (id.lVal < 1 || id.lVal > w->AccessibleCount()) return E_INVALIDARG;
      out = w->AccessibleChild(static_cast<int>(id.lVal - 1));
      return S_OK;
    } catch (...) {
      // Exceptions must not cross the COM boundary, so any exception is logged and answered with
      // E_FAIL.
      LogCaughtException(L"accessibility");
      return E_FAIL;
    }
  }
  HRESULT Text(const VARIANT& id, BSTR* out, std::wstring TWinControl::AccessibleInfo::*field) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    TWinControl::AccessibleInfo info;
    HRESULT hr = Info(id, info);
    if (FAILED(hr)) return hr;
    *out = ToBstr(info.*field);
    // S_FALSE with a null BSTR separates empty text from failure.
    return *out ? S_OK : S_FALSE;
  }
  HRESULT Number(const VARIANT& id, VARIANT* out, DWORD TWinControl::AccessibleInfo::*field) const {
    if (!out) return E_POINTER;
    // Cleared first, so the VARIANT is VT_EMPTY on every failure path.
    VariantInit(out);
    TWinControl::AccessibleInfo info;
    HRESULT hr = Info(id, info);
    if (FAILED(hr)) return hr;
    out->vt = VT_I4;
    out->lVal = static_cast<LONG>(info.*field);
    return S_OK;
  }

  HWND hwnd_;
  // Starts at 1 for the creator's reference, so the pointer from CreateClientAccessible needs
  // exactly one Release.
  LONG refs_ = 1;
};

}  // namespace

IAccessible* CreateClientAccessible(TWinControl& control) { return new ClientAccessible(control.Handle()); }

}  // namespace omk
