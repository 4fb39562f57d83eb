// The common translation routine on real skinned controls, and the language
// window with its modal choice.
#include "shell/win/TranslateForm.h"

#include <gtest/gtest.h>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/NativeControl.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "shell/LangCodes.h"
#include "shell/tests/TempFolder.h"
#include "shell/win/Language.h"
#include "shell/win/UChooseLang.h"

namespace omk {
namespace {

// The form's name and control names build the language keys, such as "FrmSample.btnfix.caption".
// The tags and bold styles set up the size rule checked below: with base 10, bold btnfix with tag
// 2 becomes 12, bold lblhint with tag 3 becomes 13, plain lblbig with tag 2 becomes 12, and
// untagged lblask stays 10. Loaded() runs after all properties are set.
class TFrmSample : public TForm {
 public:
  TFrmSample() : TForm(L"FrmSample") {
    SetClientSize(300, 200);
    btnfix.SetBounds(10, 10, 100, 30);
    btnfix.SetCaption(L"Fix Now");
    btnfix.FontNormal.Style = fsBold;
    btnfix.Tag = 2;
    lblhint.SetBounds(10, 50, 200, 20);
    lblhint.SetCaption(L"Ever encountered the following problems?");
    lblhint.Font.Style = fsBold;
    lblhint.Tag = 3;
    lblask.SetBounds(10, 80, 200, 20);
    lblask.SetCaption(L"Seek help");
    lblask.SetHint(L"designed hint");
    lblplain.SetBounds(10, 110, 200, 20);
    lblplain.SetCaption(L"Untouched");
    lblbig.SetBounds(10, 140, 200, 20);
    lblbig.SetCaption(L"A larger plain text");
    lblbig.Tag = 2;
    lbllink.SetBounds(10, 170, 200, 20);
    lbllink.SetCaption(L"a link");
    TFont link;
    link.Color = RGB(13, 162, 231);
    link.Style = fsUnderline;
    lbllink.SetFontOver(link);
    lbllink.SetFontDown(link);
    lv.SetBounds(220, 10, 70, 100);
    lv.Font.Color = RGB(26, 102, 162);
    cbb.SetBounds(220, 120, 70, 24);
    Loaded();
  }
  TQuelButton btnfix{this, L"btnfix"};
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelLabel lblask{this, L"lblask"};
  TQuelLabel lblplain{this, L"lblplain"};
  TQuelLabel lblbig{this, L"lblbig"};
  TQuelLabel lbllink{this, L"lbllink"};
  TQuelListView lv{this, L"lv"};
  TQuelComboBox cbb{this, L"cbb"};
};

// The face and charset of the font the window of a system class draws with.
LOGFONTW WindowFont(HWND hwnd) {
  // A window with no font set leaves the LOGFONTW zeroed.
  LOGFONTW lf{};
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  if (font) GetObjectW(font, sizeof(lf), &lf);
  return lf;
}

class Translation : public testing::Test {
 protected:
  // Each test gets a fresh program folder with a Languages subfolder. Use writes a UTF-16 ini
  // there and makes it the active language file.
  Translation() : program_(L"omk_tf") { CreateDirectoryW((program_.Path() + L"Languages").c_str(), nullptr); }
  ~Translation() override { SetActiveLanguageFile(L""); }
  void Use(const std::wstring& name, const std::wstring& text) {
    program_.WriteUtf16(L"Languages\\" + name + L".ini", text);
    SetActiveLanguageFile(program_.Path() + L"Languages\\" + name + L".ini");
  }
  test::TempFolder program_;
};

// A key that is present with an empty value ("FrmSample.lblhint.caption=") empties the caption,
// while a control without a key keeps its designed caption.
TEST_F(Translation, CaptionsHintsAndFontsComeFromTheLanguage) {
  Use(L"German",
      L"[Translation]\r\nDefaultCharSet=RUSSIAN_CHARSET\r\nDefaultFont=Arial\r\nDefaultFontSize=10\r\n"
      L"FrmSample.btnfix.caption=Jetzt reparieren\r\nFrmSample.lblhint.caption=\r\n"
      L"FrmSample.lblask.caption=Hilfe\r\nFrmSample.lblask.hint=Im Forum fragen\r\n");
  TFrmSample form;
  TFont face = TranslateForm(form, L"FrmSample");
  EXPECT_EQ(face.Name, L"Arial");
  EXPECT_EQ(face.Size, 10);
  EXPECT_EQ(face.Charset, RUSSIAN_CHARSET);
  EXPECT_EQ(form.Font.Name, L"Arial");
  EXPECT_EQ(form.Font.Size, 10);
  EXPECT_EQ(form.Font.Charset, RUSSIAN_CHARSET);

  EXPECT_EQ(form.btnfix.Caption(), L"Jetzt reparieren");
  for (TFont* f : form.btnfix.StateFonts()) {
    EXPECT_EQ(f->Name, L"Arial");
    EXPECT_EQ(f->Charset, RUSSIAN_CHARSET);
    EXPECT_EQ(f->Size, 12);  // bold: base size plus the tag
  }
  EXPECT_EQ(form.lblhint.Caption(), L"");  // present and empty: an empty heading
  EXPECT_EQ(form.lblhint.Font.Size, 13);
  EXPECT_EQ(form.lblask.Caption(), L"Hilfe");
  EXPECT_EQ(form.lblask.Hint(), L"Im Forum fragen");
  EXPECT_TRUE(form.lblask.ShowHint());
  EXPECT_EQ(form.lblask.Font.Size, 10);
  EXPECT_EQ(form.lblask.FontOver().Name, L"Arial");
  EXPECT_EQ(form.lblplain.Caption(), L"Untouched");  // no key: the caption stays
  EXPECT_EQ(form.lblbig.Font.Size, 12);  // a tag enlarges plain texts too
  // A pressed link keeps its colour and style, in the language's face.
  EXPECT_EQ(form.lbllink.FontDown().Name, L"Arial");
  EXPECT_EQ(form.lbllink.FontDown().Charset, RUSSIAN_CHARSET);
  EXPECT_EQ(form.lbllink.FontDown().Color, RGB(13, 162, 231));
  EXPECT_EQ(form.lbllink.FontDown().Style, unsigned(fsUnderline));
  // Tile captions and the windows of system classes show the language's face.
  for (const TFont* f : {&form.lv.Font, &form.lv.HotFont}) {
    EXPECT_EQ(f->Name, L"Arial");
    EXPECT_EQ(f->Charset, RUSSIAN_CHARSET);
    EXPECT_EQ(f->Size, 10);
  }
  EXPECT_EQ(form.lv.Font.Color, RGB(26, 102, 162));
  const LOGFONTW combo = WindowFont(form.cbb.Handle());
  EXPECT_STREQ(combo.lfFaceName, L"Arial");
  EXPECT_EQ(combo.lfCharSet, RUSSIAN_CHARSET);

  // Translating again (a language loaded while the window is visible) does not grow the fonts.
  TranslateForm(form, L"FrmSample");
  EXPECT_EQ(form.btnfix.FontNormal.Size, 12);
  EXPECT_EQ(form.lblhint.Font.Size, 13);

  // Where the window does not read hints, they stay.
  Use(L"Other", L"[Translation]\r\nFrmSample.lblask.hint=other\r\n");
  TFrmSample second;
  int steps = 0;
  TranslateFormOptions options;
  options.label_hints = false;
  options.first_steps = [&](const TFont& face) {
    EXPECT_EQ(face.Name, L"Tahoma");
    EXPECT_EQ(steps++, 0);
  };
  options.last_steps = [&](const TFont&) { EXPECT_EQ(steps++, 1); };
  TranslateForm(second, L"FrmSample", options);
  EXPECT_EQ(second.lblask.Hint(), L"designed hint");
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(second.btnfix.FontNormal.Name, L"Tahoma");
  EXPECT_EQ(second.btnfix.FontNormal.Size, 10);  // 8 plus the tag
}

// The timer callback gets no user data because its timer has no window, so these globals tell it
// which window to answer and how.
TFrmLang* g_window = nullptr;
bool g_close_instead = false;

// The timer is killed first so that it fires only once. It then either closes the window or clicks
// OK.
void CALLBACK AnswerWindow(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (!g_window) return;
  if (g_close_instead) {
    g_window->Close();
  } else {
    g_window->btnOK.OnClick();
  }
}

// The 10 ms thread timer is set before the modal Choose, so its message loop delivers WM_TIMER
// while the window is waiting. Choose's result becomes 1 or 0, and the global is cleared
// afterwards.
int ChooseWithAnswer(TFrmLang& window, bool close_instead, std::wstring* name) {
  g_window = &window;
  g_close_instead = close_instead;
  SetTimer(nullptr, 0, 10, AnswerWindow);
  bool changed = window.Choose(nullptr, name);
  g_window = nullptr;
  return changed ? 1 : 0;
}

// Gamma.ini has no [Lang] section yet still appears, making three entries, each labelled with
// NativeLanguageName. Picking index 2 and pressing OK writes names[2] into name, while closing
// leaves "English". A file whose LangCode matches the user's interface language is preselected.
TEST_F(Translation, LanguageWindowListsTheFilesAndTakesTheChoice) {
  program_.WriteUtf16(L"Languages\\Alpha.ini", L"[Lang]\r\nNativeLanguage=\u00c4lpha\r\n");
  program_.WriteUtf16(L"Languages\\Beta.ini", L"[Lang]\r\nNativeLanguage=\u0392\u03b7\u03c4\u03b1\r\n");
  program_.WriteUtf16(L"Languages\\Gamma.ini", L"[Other]\r\n");
  std::vector<std::wstring> names = ListLanguages(program_.Path());
  {
    TFrmLang window(program_.Path());
    ASSERT_EQ(window.cbblang.Count(), 3);
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(window.cbblang.ItemValue(static_cast<int>(i)), names[i]);
      EXPECT_EQ(window.cbblang.ItemText(static_cast<int>(i)), NativeLanguageName(program_.Path(), names[i]));
    }
    EXPECT_EQ(window.cbblang.ItemIndex(), 0);  // nothing detected: the first entry
    EXPECT_EQ(window.fxfrm1.Caption(), L"Choose Language");
    std::wstring name = L"English";
    window.cbblang.SetItemIndex(2);
    EXPECT_EQ(ChooseWithAnswer(window, false, &name), 1);
    EXPECT_EQ(name, names[2]);
  }
  {
    TFrmLang window(program_.Path());
    std::wstring name = L"English";
    EXPECT_EQ(ChooseWithAnswer(window, true, &name), 0);  // closed: nothing changes
    EXPECT_EQ(name, L"English");
  }
  // A file serving the user's interface language is selected.
  program_.WriteUtf16(L"Languages\\Zeta.ini",
                      L"[Translation]\r\nLangCode=" + LanguageIdText(GetUserDefaultUILanguage()) + L"\r\n");
  TFrmLang window(program_.Path());
  EXPECT_EQ(window.cbblang.ItemValue(window.cbblang.ItemIndex()), L"Zeta");
}

// With no language files, the list is empty with index -1, and OK reports no change, leaving
// "English".
TEST_F(Translation, LanguageWindowWithoutFilesKeepsEnglish) {
  TFrmLang window(program_.Path());
  EXPECT_EQ(window.cbblang.Count(), 0);
  EXPECT_EQ(window.cbblang.ItemIndex(), -1);
  std::wstring name = L"English";
  EXPECT_EQ(ChooseWithAnswer(window, false, &name), 0);
  EXPECT_EQ(name, L"English");
}

}  // namespace
}  // namespace omk
