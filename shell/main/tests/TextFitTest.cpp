// Every text the program shows fits its place in every language: each
// caption, link and heading of the main window, its pages, the message box,
// the question dialogs, the My questions window, the reply notice and the language window, the
// issue texts of the problem page and the home tiles, measured with the
// language's own font at 100 % and 150 % against the room the control draws
// it in. A failure names the language, the translation key and the room the
// text needs.
#include <winsock2.h>  // before windows.h: the test install brings a local server
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assist/uLogin.h"
#include "assist/uRegister.h"
#include "controls/Canvas32.h"
#include "controls/Dpi.h"
#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"
#include "platform/win/Handles.h"
#include "forum/uNotice.h"
#include "forum/uRePass.h"
#include "forum/uTips.h"
#include "online/uAbout.h"
#include "online/uLikeit.h"
#include "online/uNews.h"
#include "shell/main/MainOnline.h"
#include "shell/main/MainQuestionHost.h"
#include "online/tests/RecordingNewsPage.h"
#include "shell/main/tests/ShownMainWindow.h"
#include "shell/win/TranslateForm.h"
#include "shell/main/uHome.h"
#include "shell/main/uMain.h"
#include "shell/main/uProblem.h"
#include "shell/tipflare/uTipflare.h"
#include "shell/win/Language.h"
#include "shell/win/UChooseLang.h"

namespace omk {
namespace {

using namespace omk::test;

const wchar_t* const kLanguages[] = {L"English", L"German", L"French", L"Spanish", L"Italian",
                                     L"Brazilian Portuguese", L"Russian", L"Japanese", L"Simplified Chinese"};
const int kDpis[] = {96, 144};

std::string Narrow(const std::wstring& text) {
  std::string out;
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// One text in its place: the room in 96-DPI units that the control draws it
// in (after the control's own margins), one line or wrapped at words.
struct Place {
  std::wstring key;  // where the text comes from
  std::wstring text;
  std::vector<TFont> fonts;  // every font the control draws it in (normal, hover, pressed)
  int width = 0, height = 0;
  int margin_width = 0, margin_height = 0;  // taken off the room at each DPI, in 96-DPI units
  bool wrap = false;
};

// The size the text takes in font at dpi: one line, or wrapped at width.
SIZE TextSize(const std::wstring& text, const TFont& font, int dpi, bool wrap, int width) {
  TCanvas32 canvas;
  if (!canvas.SetSize(1, 1)) return SIZE{};
  SelectedObject selected(canvas.Dc(), font.Handle(dpi));
  RECT r{0, 0, wrap ? width : 0, 0};
  std::wstring copy = text;
  DrawTextW(canvas.Dc(), copy.data(), static_cast<int>(copy.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  return SIZE{r.right - r.left, r.bottom - r.top};
}

class Fit {
 public:
  explicit Fit(std::wstring language) : language_(std::move(language)) {}

  void Check(const Place& place) {
    if (place.text.empty()) return;
    for (int dpi : kDpis) {
      const int roomW = ScaleToDpi(place.width, dpi) - ScaleToDpi(place.margin_width, dpi);
      const int roomH = ScaleToDpi(place.height, dpi) - ScaleToDpi(place.margin_height, dpi);
      for (const TFont& font : place.fonts) {
        const SIZE need = TextSize(place.text, font, dpi, place.wrap, roomW);
        if (need.cx <= roomW && need.cy <= roomH) continue;
        ADD_FAILURE() << Narrow(language_) << " " << Narrow(place.key) << " at " << dpi * 100 / 96 << " %: \""
                      << Narrow(place.text) << "\" in " << Narrow(font.Name) << " " << font.Size << " pt needs "
                      << need.cx << " x " << need.cy << " pixels, has " << roomW << " x " << roomH
                      << (place.wrap ? " (wrapped)" : "");
        return;  // one report for each text
      }
    }
  }

 private:
  std::wstring language_;
};

Place LabelPlace(const std::wstring& key, const TQuelLabel& label) {
  Place p{key, label.Caption(), {label.Font}, label.Width(), label.Height()};
  if (label.SupportMouseOverDown()) {
    p.fonts.push_back(label.FontOver());
    p.fonts.push_back(label.FontDown());
  }
  p.wrap = label.WordBreak();
  // Left-justified text runs from 2 to the width less 2, after the glyph.
  if (label.Alignment() == taLeftJustify) p.margin_width = 4 + (label.Graph().Empty() ? 0 : label.Graph().Width() + 2);
  return p;
}

Place ButtonPlace(const std::wstring& key, TQuelButton& button) {
  Place p{key, button.Caption(), {button.FontNormal, button.FontOver, button.FontDown}, button.Width(),
          button.Height()};
  // Centred: it starts right of column 0 and ends before the width less 2;
  // beside an image-list glyph it starts 2 after the glyph.
  p.margin_width = 4;
  if (button.Imagelist && button.Imgindex >= 0 && button.Layout == wlGlphyLeft)
    p.margin_width = 2 + button.GraphLeftFix + button.Imagelist->Width() + button.CaptionLeftFix + 2 + 2;
  p.margin_height = 4 + 2 * std::max(0, button.CaptionTopFix);
  return p;
}

// Every button and label of a window, keyed as the language files key them.
void CheckWindow(Fit& fit, TComponent& window, const std::wstring& form_name) {
  for (TComponent* c : window.Components()) {
    const std::wstring key = form_name + L"." + c->Name() + L".caption";
    if (auto* label = dynamic_cast<TQuelLabel*>(c)) fit.Check(LabelPlace(key, *label));
    if (auto* button = dynamic_cast<TQuelButton*>(c)) fit.Check(ButtonPlace(key, *button));
  }
}

class TextFit : public ShownMainWindow {};

// Aidmate's dialogs speak English only: their texts fit at both scales.
TEST(TextFitAidmate, SignInAndRegistrationDialogs) {
  Fit fit(L"English");
  TFrmLogin login(L"http://127.0.0.1:9/assist/");
  TFrmReg registration(L"http://127.0.0.1:9/assist/");
  CheckWindow(fit, login, login.Name());
  CheckWindow(fit, registration, registration.Name());
}

TEST_F(TextFit, EveryTextFitsItsPlaceInEveryLanguage) {
  ASSERT_EQ(ListLanguages(main_->ProgramFolder).size(), std::size(kLanguages)) << "a language is missing here";
  for (const wchar_t* language : kLanguages) {
    main_->ChangeLanguage(language);
    ASSERT_EQ(main_->LanguageName, language);
    Fit fit(language);

    CheckWindow(fit, *main_, L"FrmOMKMain");
    main_->Questions->AddQuestion(L"A question", 123456);  // the submitted page shows its address
    for (int page : {pgHomeNo, pgProblemNo, pgFixNo, pgAskNo, pgSubmitNo, pgCompleteNo, pgSubmittedNo}) {
      main_->CurrentIssue = main_->FixHelper()->IssueAt(0);
      main_->SwitchPage(page);
      CheckWindow(fit, *main_->Page(page), main_->Page(page)->Name());
    }

    // The issue texts: home tiles (wrapped under the picture) and the problem page.
    auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
    auto& problem = *static_cast<TFrmProblem*>(main_->Page(pgProblemNo));
    for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i) {
      TFixObject* issue = main_->FixHelper()->IssueAt(i);
      Place tile{L"PCIssues." + issue->TranTitle, Translate(L"PCIssues", issue->TranTitle, issue->DefTitle),
                 {home.lv.Font, home.lv.HotFont}, home.lv.TileWidth, home.lv.TileHeight};
      tile.margin_width = 2 * home.lv.TextMargin;
      tile.margin_height = home.imglv.Height() + home.lv.TextMargin + home.lv.TextMargin / 2;
      tile.wrap = true;
      fit.Check(tile);
      main_->CurrentIssue = issue;
      main_->SwitchPage(pgProblemNo);
      fit.Check(LabelPlace(L"PCIssues." + issue->TranTitle, problem.lbltitle));
      fit.Check(LabelPlace(L"PCIssues." + issue->TranDesc, problem.lbldesc));
      fit.Check(LabelPlace(L"PCIssues." + issue->TranNotice, problem.lblnotice));
    }

    // The message box: its buttons are 86 wide; the title has at least 220
    // of the narrowest box; the text wraps at 320 and sizes the box.
    for (auto [key, text] : {std::pair{L"GUI.ButtonYes", main_->msgdlg.ButtonYes},
                             std::pair{L"GUI.ButtonNo", main_->msgdlg.ButtonNo},
                             std::pair{L"GUI.ButtonOK", main_->msgdlg.ButtonOK}}) {
      Place button{key, text, {main_->msgdlg.ButtonFont}, 86, 34};
      button.margin_width = 4;
      button.margin_height = 4;
      fit.Check(button);
    }
    for (const wchar_t* caption : {L"Confirm", L"Error", L"Information"}) {
      fit.Check(Place{std::wstring(L"Translation.") + caption, Translate(L"Translation", caption, caption),
                      {main_->msgdlg.TitleFont}, 220, 30});
    }
    for (const wchar_t* message : {L"ConfirmRepair", L"InstallSweepsuite", L"NewVer", L"NoNewVer"}) {
      Place text{std::wstring(L"Message.") + message, Translate(L"Message", message, L""), {main_->msgdlg.TextFont},
                 320, 2000};
      text.wrap = true;
      fit.Check(text);
    }

    // The question form's two dialogs, as they are when shown.
    MainQuestionHost host(*main_);
    TFrmNotice notice(host, L"http://forum.orvelsoft.example/index.php?/topic/123456-", L"someone", L"K4B7Q1");
    TFrmRePass again(host, L"someone");
    for (TQuestionDialog* dialog : {static_cast<TQuestionDialog*>(&notice), static_cast<TQuestionDialog*>(&again)}) {
      dialog->OnShown = [&fit](TQuestionDialog& shown) {
        CheckWindow(fit, shown, shown.Name());
        PostMessageW(shown.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      };
      dialog->Execute();
    }

    // The My questions window: its caption in the bar (up to the caption
    // buttons), the replies right of the titles, the empty list's text across it.
    TFrmTip tips(host, *main_->Questions, L"");
    tips.OnShown = [&fit](TFrmTip& shown) {
      fit.Check(Place{L"Translation.FrmTip.caption", shown.fxfrm1.Caption(), {shown.fxfrm1.CaptionFont}, 620 - 140, 24});
      TFont regular = shown.Font;
      regular.Style = 0;
      fit.Check(Place{L"Message.Replies", L"9999 " + Translate(L"Message", L"Replies", L"Replies"), {regular},
                      612 - 400 - 10, 60});
      TFont empty = shown.Font;
      empty.Size = 11;
      fit.Check(Place{L"Message.Notip", Translate(L"Message", L"Notip", L""), {empty}, 612, 30});
      shown.Close();
    };
    tips.Execute();

    // The About box, the Like It window (its icons' hints are not drawn) and
    // the news window's caption in its bar, up to the close button.
    main_->Online().OnAboutShown = [&fit](TFrmAbout& shown) {
      CheckWindow(fit, shown, L"FrmAbout");
      fit.Check(Place{L"Translation.FrmAbout.Caption", shown.fxfrm1.Caption(), {shown.fxfrm1.CaptionFont}, 499 - 60, 24});
      shown.Close();
    };
    main_->Online().ShowAbout();
    main_->Online().OnLikeitShown = [&fit](TFrmLikeit& shown) {
      CheckWindow(fit, shown, L"FrmLikeit");
      fit.Check(Place{L"Translation.FrmLikeit.caption", shown.fxfrm1.Caption(), {shown.fxfrm1.CaptionFont}, 668 - 60, 24});
      shown.Close();
    };
    main_->Online().ShowLikeit();
    {
      TFrmNews news(main_->Handle(), std::make_unique<test::RecordingNewsPage>());
      news.ShowNews(L"http://n.example.test/", 0, 0, LanguageFont(), Translate(L"Message", L"Newsletter", L""));
      fit.Check(Place{L"Message.Newsletter", news.fxfrm1.Caption(), {news.fxfrm1.CaptionFont}, 492 - 60, 24});
    }
    // The reply notice: its heading, the count of more questions under the
    // title, its buttons.
    TFrmTipflare reply(main_->ProgramFolder, L"");
    reply.OnGone = [] {};
    ReplyNotice sample;
    sample.question.Title = L"A question";
    sample.more = 99;
    reply.ShowNotice(sample);
    CheckWindow(fit, reply, L"FrmTipflare");
    reply.Dismiss();

    // The language window, in the font of the language in use.
    TFrmLang window(main_->ProgramFolder);
    CheckWindow(fit, window, L"FrmLang");
    for (int i = 0; i < window.cbblang.Count(); ++i) {
      // the list's text left of its drop-down button
      Place entry{L"Lang.NativeLanguage of " + window.cbblang.ItemValue(i), window.cbblang.ItemText(i),
                  {window.cbblang.Font}, window.cbblang.Width(), window.cbblang.Height()};
      entry.margin_width = 4 + GetSystemMetrics(SM_CXVSCROLL) + 4;
      fit.Check(entry);
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace omk
