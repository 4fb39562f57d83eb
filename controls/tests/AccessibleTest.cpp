#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelPanel.h"
#include "controls/tests/TestForm.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

class SampleForm : public TForm {
 public:
  SampleForm() : TForm(L"FrmProblem") {
    SetClientSize(400, 200);
    SetCaption(L"Problem");
    btnfix.SetBounds(10, 10, 100, 30);
    btnfix.SetCaption(L"Fix Now");
    btnback.SetBounds(120, 10, 100, 30);
    btnback.SetCaption(L"Back");
    btnback.SetEnabled(false);
    lbltitle.SetBounds(10, 50, 200, 20);
    lbltitle.SetCaption(L"Desktop icons are missing");
    lbllink.SetBounds(10, 80, 200, 20);
    lbllink.SetCaption(L"Check new version");
    lbllink.OnClick = [this] { ++linkClicks; };
    imgshot.SetBounds(250, 50, 100, 100);
    imgshot.SetHint(L"Screenshot");
    hidden.SetVisible(false);
    pnlbar.SetBounds(10, 110, 300, 50);
    btnin.SetBounds(10, 10, 100, 30);
    btnin.SetCaption(L"Inside");
    btnin.OnClick = [] {};
    imgline.SetBounds(10, 105, 300, 1);  // a nameless picture: decoration
    Loaded();
  }
  TQuelButton btnfix{this, L"btnfix"};
  TQuelButton btnback{this, L"btnback"};
  TQuelLabel lbltitle{this, L"lbltitle"};
  TQuelLabel lbllink{this, L"lbllink"};
  TQuelImage imgshot{this, L"imgshot"};
  TQuelLabel hidden{this, L"lblhidden"};
  TQuelPanel pnlbar{this, L"pnlbar"};
  TQuelButton btnin{&pnlbar, L"btnin"};
  TQuelImage imgline{this, L"imgline"};
  int linkClicks = 0;
};

VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Takes the answer of a call made before it (never in the same expression:
// the order in which arguments are evaluated is unspecified).
std::wstring Text(HRESULT hr, BSTR b) {
  std::wstring s = SUCCEEDED(hr) && b ? std::wstring(b, SysStringLen(b)) : L"";
  SysFreeString(b);
  return s;
}

TEST(Accessible, SampleFormTree) {
  ComInit com;
  SampleForm form;
  int fixes = 0;
  form.btnfix.OnClick = [&] { ++fixes; };
  form.Show();
  ComPtr<IAccessible> acc;
  ASSERT_EQ(AccessibleObjectFromWindow(form.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(acc.Put())), S_OK);
  long count = 0;
  ASSERT_EQ(acc->get_accChildCount(&count), S_OK);
  ASSERT_EQ(count, 6);  // neither the hidden label nor the nameless line
  // In reading order; focus aside (the window gives it to its first tab stop).
  struct Expect { const wchar_t* name; long role; long state; const wchar_t* action; } expected[] = {
      {L"Fix Now", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, L"Press"},
      {L"Back", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, L""},  // unavailable: no action
      {L"Desktop icons are missing", ROLE_SYSTEM_STATICTEXT, 0, L""},
      {L"Screenshot", ROLE_SYSTEM_GRAPHIC, 0, L""},  // no caption: the hint names it
      {L"Check new version", ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE, L"Jump"},
      {L"", ROLE_SYSTEM_CLIENT, 0, L""},  // the panel's window, unnamed: a screen reader passes over it
  };
  for (long i = 1; i <= count; ++i) {
    const Expect& e = expected[i - 1];
    BSTR b = nullptr;
    HRESULT hr = acc->get_accName(Child(i), &b);
    EXPECT_EQ(Text(hr, b), e.name) << i;
    VARIANT v;
    ASSERT_EQ(acc->get_accRole(Child(i), &v), S_OK);
    EXPECT_EQ(v.lVal, e.role) << i;
    ASSERT_EQ(acc->get_accState(Child(i), &v), S_OK);
    EXPECT_EQ(v.lVal & ~STATE_SYSTEM_FOCUSED, e.state) << i;
    b = nullptr;
    hr = acc->get_accDefaultAction(Child(i), &b);
    EXPECT_EQ(Text(hr, b), e.action) << i;
  }
  BSTR b = nullptr;
  HRESULT hr = acc->get_accName(Child(CHILDID_SELF), &b);
  EXPECT_EQ(Text(hr, b), L"Problem");
  VARIANT v;
  EXPECT_EQ(acc->get_accRole(Child(99), &v), E_INVALIDARG);

  // The child window is an object of its own, as the system's client
  // object lists it, with its own children and this object as its parent.
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(acc->get_accChild(Child(6), dispatch.Put()), S_OK);
  ComPtr<IAccessible> panel;
  ASSERT_EQ(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(panel.Put())), S_OK);
  ASSERT_EQ(panel->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  b = nullptr;
  hr = panel->get_accName(Child(1), &b);
  EXPECT_EQ(Text(hr, b), L"Inside");
  ComPtr<IDispatch> up;
  ASSERT_EQ(panel->get_accParent(up.Put()), S_OK);
  ComPtr<IAccessible> parent;
  ASSERT_EQ(up->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(parent.Put())), S_OK);
  b = nullptr;
  hr = parent->get_accName(Child(CHILDID_SELF), &b);
  EXPECT_EQ(Text(hr, b), L"Problem");
  EXPECT_EQ(acc->get_accChild(Child(1), dispatch.Put()), S_FALSE) << "a lightweight control is a simple element";

  // The focus, wherever it is, is reported where it is.
  form.lbllink.SetFocus();
  ASSERT_EQ(acc->get_accFocus(&v), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 5);
  ASSERT_EQ(acc->get_accState(Child(5), &v), S_OK);
  EXPECT_TRUE(v.lVal & STATE_SYSTEM_FOCUSED);

  // Location and hit test agree with the control's place on screen.
  long x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, Child(1)), S_OK);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 30);
  ASSERT_EQ(acc->accHitTest(x + 5, y + 5, &v), S_OK);
  EXPECT_EQ(v.lVal, 1);

  // The default action is the click, run from the message loop; a disabled button has none.
  EXPECT_EQ(acc->accDoDefaultAction(Child(1)), S_OK);
  EXPECT_EQ(acc->accDoDefaultAction(Child(5)), S_OK);
  EXPECT_EQ(acc->accDoDefaultAction(Child(2)), DISP_E_MEMBERNOTFOUND);
  ProcessMessages();
  EXPECT_EQ(fixes, 1);
  EXPECT_EQ(form.linkClicks, 1);

  // Hover and press show in the state.
  test::Press(form.Handle(), test::CentreOf(form.btnfix));
  ASSERT_EQ(acc->get_accState(Child(1), &v), S_OK);
  EXPECT_EQ(v.lVal & (STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED), STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED);
  test::Release(form.Handle(), test::CentreOf(form.btnfix));
}

TEST(Accessible, ObjectOutlivingItsWindowFailsCleanly) {
  ComInit com;
  ComPtr<IAccessible> acc;
  {
    SampleForm form;
    ASSERT_EQ(AccessibleObjectFromWindow(form.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(acc.Put())), S_OK);
  }
  long count = 0;
  EXPECT_EQ(acc->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  BSTR b = nullptr;
  EXPECT_TRUE(FAILED(acc->get_accName(Child(1), &b)));
}

}  // namespace
}  // namespace omk
