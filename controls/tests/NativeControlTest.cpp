/*
 * Checks the controls backed by native windows (edits, check box, combo box, memo) hosted on a
 * form: text, mask and length limit, the name a screen reader hears from a label, the user's
 * choices, tab order, focus border, tooltip hints and DPI scaling. QuestionForm builds the five
 * controls as members, sets their bounds and calls Loaded. Each test shows it and then works
 * through window messages, much as the system or a user would.
 */
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include "controls/Form.h"
#include "controls/NativeControl.h"
#include "controls/QuelLabel.h"
#include "controls/QuelScrollBar.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

// The members are built before the constructor body runs, so SetBounds acts on live controls.
// Their declaration order is their creation order, which the tab test relies on.
class QuestionForm : public TForm {
 public:
  QuestionForm() : TForm(L"FrmSubmit") {
    SetClientSize(400, 300);
    edttitle.SetBounds(10, 10, 200, 24);
    edtpass.SetBounds(10, 40, 200, 24);
    chkreport.SetBounds(10, 70, 200, 20);
    cbblang.SetBounds(10, 100, 200, 24);
    mmodesc.SetBounds(10, 130, 300, 100);
    Loaded();
  }
  TQuelEdit edttitle{this, L"edttitle"};
  TQuelEdit edtpass{this, L"edtpass"};
  TQuelCheckBox chkreport{this, L"chkreport"};
  TQuelComboBox cbblang{this, L"cbblang"};
  TQuelMemo mmodesc{this, L"mmodesc"};
};

TEST(NativeControls, EditsKeepTextMaskAndLimit) {
  QuestionForm form;
  form.Show();
  int changes = 0;
  form.edttitle.OnChange = [&] { ++changes; };
  // SetText fires OnChange exactly once, and non-ASCII text comes back unchanged.
  form.edttitle.SetText(L"Ünïcode title 标题");
  EXPECT_EQ(form.edttitle.Text(), L"Ünïcode title 标题");
  EXPECT_EQ(changes, 1);
  form.edtpass.SetPasswordChar(L'*');
  // EM_GETPASSWORDCHAR returns the mask character the native edit was given.
  EXPECT_EQ(SendMessageW(form.edtpass.Handle(), EM_GETPASSWORDCHAR, 0, 0), L'*');
  form.edtpass.SetText(L"secret");
  EXPECT_EQ(form.edtpass.Text(), L"secret");  // masked on screen, not in the value
  form.edttitle.SetMaxLength(5);
  form.edttitle.SetText(L"");
  // Replacing the selection mimics typing seven characters into the emptied box. The limit of 5
  // keeps only the first five.
  SendMessageW(form.edttitle.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"1234567"));
  EXPECT_EQ(form.edttitle.Text(), L"12345");
  form.mmodesc.SetText(L"line one\r\nline two");
  // The single \r\n break makes two lines.
  EXPECT_EQ(SendMessageW(form.mmodesc.Handle(), EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(form.mmodesc.Kind(), ComponentKind::Memo);
}

// A screen reader hears a box by the label that names it (the label has no
// window the system could find), and everything else from the system's own
// object for the box: its role and its text.
TEST(NativeControls, ABoxIsNamedByItsLabelForScreenReaders) {
  // COM stays initialized for the whole test, which the accessibility calls below need.
  ComInit com;
  QuestionForm form;
  TQuelLabel lbltitle(&form, L"lbltitle");
  lbltitle.SetCaption(L"Title of problem:");
  // FocusControl links the label to the edit it names.
  lbltitle.FocusControl = &form.edttitle;
  form.Show();
  form.edttitle.SetText(L"No sound");
  // On failure the returned ComPtr stays empty, which ASSERT_TRUE catches.
  auto accessibleOf = [](HWND hwnd) {
    ComPtr<IAccessible> object;
    AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(object.Put()));
    return object;
  };
  // What a text property answers, "(none)" when it fails.
  auto text = [](IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    // A pointer to member lets one lambda read both get_accName and get_accValue. SysFreeString
    // does nothing when given null.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR b = nullptr;
    const HRESULT hr = (object->*get)(self, &b);
    std::wstring out = SUCCEEDED(hr) && b ? std::wstring(b, SysStringLen(b)) : std::wstring(L"(none)");
    SysFreeString(b);
    return out;
  };
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;

  ComPtr<IAccessible> title = accessibleOf(form.edttitle.Handle());
  ASSERT_TRUE(title);
  EXPECT_EQ(text(title.Get(), &IAccessible::get_accName), L"Title of problem:");
  EXPECT_EQ(text(title.Get(), &IAccessible::get_accValue), L"No sound") << "the system's object answers the rest";
  VARIANT role;
  VariantInit(&role);
  ASSERT_TRUE(SUCCEEDED(title->get_accRole(self, &role)));
  // lVal is read only when the role is an integer. Otherwise 0 makes the comparison fail.
  EXPECT_EQ(role.vt == VT_I4 ? role.lVal : 0, ROLE_SYSTEM_TEXT);
  // The same object is asked again with no new lookup, so the new caption must be answered live.
  lbltitle.SetCaption(L"Titel des Problems:");
  EXPECT_EQ(text(title.Get(), &IAccessible::get_accName), L"Titel des Problems:") << "a new language is heard at once";

  ComPtr<IAccessible> pass = accessibleOf(form.edtpass.Handle());
  ASSERT_TRUE(pass);
  EXPECT_NE(text(pass.Get(), &IAccessible::get_accName), L"Titel des Problems:") << "a box no label names keeps its own";
}

TEST(NativeControls, CheckBoxAndComboBoxReportTheUsersChoice) {
  QuestionForm form;
  form.Show();
  int clicks = 0;
  form.chkreport.OnClick = [&] { ++clicks; };
  form.chkreport.SetCaption(L"Attach the system report");
  // BM_CLICK acts like a user click: it toggles the check and fires OnClick once.
  SendMessageW(form.chkreport.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(form.chkreport.Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.chkreport.Caption(), L"Attach the system report");

  // AddItem returns the new index. The shown text and the stored value are kept apart.
  EXPECT_EQ(form.cbblang.AddItem(L"English", L"English"), 0);
  EXPECT_EQ(form.cbblang.AddItem(L"Deutsch", L"German"), 1);
  EXPECT_EQ(form.cbblang.ItemIndex(), -1);
  int changes = 0;
  form.cbblang.OnChange = [&] { ++changes; };
  form.cbblang.SetFocus();
  SendMessageW(form.cbblang.Handle(), WM_KEYDOWN, VK_DOWN, 0);  // the user picks the first
  SendMessageW(form.cbblang.Handle(), WM_KEYDOWN, VK_DOWN, 0);  // and then the second
  EXPECT_EQ(form.cbblang.ItemIndex(), 1);
  // At least one change is required; how many notifications the two keys produce is not pinned.
  EXPECT_GE(changes, 1);
  EXPECT_EQ(form.cbblang.ItemValue(1), L"German");
  EXPECT_EQ(form.cbblang.ItemText(1), L"Deutsch");
  // An index past the end gives an empty value.
  EXPECT_EQ(form.cbblang.ItemValue(5), L"");
}

TEST(NativeControls, TabMovesTheFocusInCreationOrder) {
  QuestionForm form;
  form.Show();
  // The form is brought to the foreground so that SetFocus and the keys reach it.
  SetForegroundWindow(form.Handle());
  form.edttitle.SetFocus();
  ASSERT_TRUE(form.edttitle.Focused());
  for (TNativeControl* next : std::initializer_list<TNativeControl*>{&form.edtpass, &form.chkreport, &form.cbblang}) {
    // Tab is posted to whichever window has focus, and ProcessMessages lets the message loop carry
    // it out before focus is checked.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    ProcessMessages();
    // The name is narrowed character by character for the failure message.
    EXPECT_TRUE(next->Focused()) << std::string(next->Name().begin(), next->Name().end());
  }
}

TEST(NativeControls, BorderHintAndDpi) {
  QuestionForm form;
  form.Show();
  form.edttitle.SetFocus();
  TCanvas32 canvas;
  form.PaintClient(canvas);
  // (10, 20) lies on the left edge of edttitle (y 10 to 34) and (10, 50) on the left edge of
  // edtpass (y 40 to 64). Alpha is masked off before the colours are compared.
  EXPECT_EQ(canvas.Pixels().Pixel(10, 20) & 0xFFFFFF, 0x0078D4u);  // focused: blue border
  EXPECT_EQ(canvas.Pixels().Pixel(10, 50) & 0xFFFFFF, 0xC8CCD2u);  // the other edit: grey
  // Hints of windowed controls go through the same tooltip.
  form.chkreport.SetHint(L"What the report holds");
  form.chkreport.SetShowHint(true);
  // The first move over a windowed control brings the tooltip with every tool.
  EXPECT_EQ(form.TooltipHandle(), nullptr);
  SendMessageW(form.chkreport.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  ASSERT_NE(form.TooltipHandle(), nullptr);
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = form.Handle();
  // The tool belongs to the form and is identified by the check box's window handle. A nonzero
  // reply means the tool exists.
  ti.uId = reinterpret_cast<UINT_PTR>(form.chkreport.Handle());
  EXPECT_TRUE(SendMessageW(form.TooltipHandle(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = form.TooltipHandle();
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(form.chkreport.Handle());
  info.hdr.code = TTN_GETDISPINFOW;
  // This imitates the tooltip asking the form for the text of that tool. The form writes it into
  // lpszText.
  SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, L"What the report holds");
  // At 150 % the window moves and grows with its bounds.
  RECT suggested{0, 0, 600, 450};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT r{};
  GetWindowRect(form.mmodesc.Handle(), &r);
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 15 + 3);  // 10 * 1.5 plus the border inset
  // The memo's scroll bar takes 12 * 1.5 inside the right border.
  EXPECT_EQ(r.right, 15 + 450 - 3 - 18);
  RECT bar{};
  GetWindowRect(form.mmodesc.ScrollBar()->Handle(), &bar);
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.left, r.right);
  EXPECT_EQ(bar.right, 15 + 450 - 3);
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.mmodesc.Handle(), WM_GETFONT, 0, 0)), sizeof(lf), &lf);
  // A negative lfHeight is a character height in pixels.
  EXPECT_EQ(lf.lfHeight, -16);
}

}  // namespace
}  // namespace omk
