#include "shell/main/uAsk.h"

#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "platform/FormatSize.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "shell/win/RecheckText.h"
#include "shell/win/TranslateForm.h"

namespace omk {

namespace {
constexpr wchar_t kFreeMemoryDefault[] = L"%s memory has been released for you this time.";

// A large answer button: the whole 180 x 97 card with its sign above the caption.
void StyleAnswerButton(TQuelButton& b, const wchar_t* sign, const wchar_t* caption) {
  b.ImgBtn = LoadSkin(L"ANSWER_BUTTON");
  b.SetTransparent(true);
  for (TFont* f : b.StateFonts()) {
    f->Style = fsBold;
    f->Color = kDarkText;
    f->Size = 11;  // base size plus its tag of 3
  }
  b.Tag = 3;
  b.SetCaption(caption);
  b.BtnSplit = {};  // the card is drawn at its size, states side by side
  b.BtnStateCount = 4;
  b.Graph = LoadSkin(sign);
  b.Graph2x = LoadSkin2x(sign);
  b.Layout = wlGlphyTop;
  b.GraphTopFix = 12;
  b.CaptionTopFix = 23;
}
}  // namespace

std::vector<TMemoryRun> MemoryLineRuns(const std::wstring& sentence, const std::wstring& amount) {
  std::wstring text = sentence;
  size_t at = text.find(L"%s");
  if (at == std::wstring::npos) {
    text = kFreeMemoryDefault;
    at = 0;
  }
  std::vector<TMemoryRun> runs;
  if (at > 0) runs.push_back({text.substr(0, at) + L" ", false});
  runs.push_back({amount, true});
  if (at + 2 < text.size()) runs.push_back({text.substr(at + 2), false});
  return runs;
}

TFrmAsk::TFrmAsk(TFrmOMKMain& main, TWinControl* host) : TForm(L"FrmAsk", host, &main), main_(main) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  // Two lines: the evidence of a problem still present may be long.
  lblcheck.SetBounds(152, 22, 564, 46);
  lblcheck.SetTransparent(true);
  lblcheck.SetAlignment(taCenter);
  lblcheck.SetWordBreak(true);
  StylePlainText(lblcheck);
  lblcheck.SetVisible(false);
  // Taller than one line of Tahoma: the Chinese and Japanese faces need 27
  // pixels at this size. Its middle stays where 80, 25 puts it.
  lblhint.SetBounds(152, 76, 564, 33);
  lblhint.SetTransparent(true);
  lblhint.SetAlignment(taCenter);
  lblhint.Font.Style = fsBold;
  lblhint.Font.Size = 13;  // base size plus its tag of 5
  lblhint.Tag = 5;
  StylePlainText(lblhint);
  lblhint.Font.Color = kGreenText;
  lblhint.SetCaption(L"Have your problems been solved?");
  lblverifyurl.SetBounds(322, 136, 226, 25);
  lblverifyurl.SetTransparent(true);
  lblverifyurl.SetAlignment(taCenter);
  StyleLink(lblverifyurl);
  lblverifyurl.SetCaption(L"Not sure? Click here to verify ");
  lblverifyurl.SetVisible(false);
  lblverifyurl.OnClick = [this] { lblverifyurlClick(); };
  lblmem.SetBounds(190, 136, 489, 25);
  lblmem.SetTransparent(true);
  lblmem.SetAlignment(taCenter);  // under the centred question
  lblmem.SetVisible(false);
  btnyes.SetBounds(152, 184, 180, 97);
  StyleAnswerButton(btnyes, L"ANSWER_YES", L"Yes");
  btnyes.OnClick = [this] { btnyesClick(); };
  btnno.SetBounds(536, 184, 180, 97);
  StyleAnswerButton(btnno, L"ANSWER_NO", L"No");
  btnno.OnClick = [this] { btnnoClick(); };
  pnlbottom.SetBounds(0, 404, 869, 54);
  pnlbottom.Picture = LoadSkin(L"BOTTOM_BAR");
  btnback.SetBounds(16, 13, 140, 34);
  StyleButton(btnback, TButtonKind::Primary, L"Back to Main");
  btnback.OnClick = [this] { btnbackClick(); };
  // As in a message box: Yes has the focus and is the default answer;
  // Escape leaves the question for the home page.
  ActiveControl = &btnyes;
  btnyes.Default = true;
  btnback.Cancel = true;
  OnShow = [this] { PageShow(); };
  Loaded();
}

void TFrmAsk::PageShow() {
  TranslateFormOptions options;
  options.label_hints = false;
  TranslateForm(*this, L"FrmAsk", options);
  lblverifyurl.SetVisible(false);
  lblmem.SetVisible(false);
  lblcheck.SetVisible(false);
  if (!PageIssue) return;
  ShowRecheck(PageIssue->Recheck);
  const TIssueType type = PageIssue->FixType;
  lblverifyurl.SetVisible(type == itIELinkError || type == itNODefBrowser || type == itIESmall);
  if (type != itLowerMem) return;
  const std::wstring fontName = LangFontName();
  const int fontSize = LangFontSize();
  lblmem.BeginUpdate();
  lblmem.ClearRuns();
  std::wstring amount = FormatSize(TFrmOMKMain::MemoryFreedKB * 1024);
  for (const TMemoryRun& run : MemoryLineRuns(Translate(L"Message", L"FreeMemory", kFreeMemoryDefault), amount))
    lblmem.AddRun(run.text, {run.amount ? kGreenText : kDarkText, fontName, fontSize, run.amount ? unsigned(fsBold) : 0u});
  lblmem.EndUpdate();
  lblmem.SetVisible(true);
}

void TFrmAsk::ShowRecheck(const Detection& found) {
  // A problem no detector can see gets no line: the question says it all.
  if (found.State == DetectState::Unknown) return;
  lblcheck.Font.Color = found.State == DetectState::Absent ? kGreenText : kDarkText;
  lblcheck.SetCaption(RecheckText(found));
  lblcheck.SetVisible(true);
}

void TFrmAsk::btnyesClick() { main_.SwitchPage(pgCompleteNo); }

void TFrmAsk::btnnoClick() { main_.SeekAnswers(L""); }

void TFrmAsk::btnbackClick() { main_.SwitchPage(pgHomeNo); }

void TFrmAsk::lblverifyurlClick() { OpenAddress(nullptr, main_.Servers.web_site); }

}  // namespace omk
