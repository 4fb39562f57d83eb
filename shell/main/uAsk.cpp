#include "shell/main/uAsk.h"

#include "controls/Skin.h"
#include "platform/FormatSize.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/PageText.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {

namespace {
constexpr COLORREF kDarkText = RGB(56, 56, 56);
constexpr COLORREF kGreen = RGB(49, 109, 30);
constexpr wchar_t kFreeMemoryDefault[] = L"%s memory has been released for you this time.";

void StyleButton(TQuelButton& b, const wchar_t* skin, COLORREF text, int size, const wchar_t* caption) {
  b.ImgBtn = LoadSkin(skin);
  b.BtnSplit = {8, 0, 32, 0};
  b.SetTransparent(true);
  for (TFont* f : b.StateFonts()) {
    f->Style = fsBold;
    f->Color = text;
    f->Size = size;
  }
  b.SetCaption(caption);
}

// A large answer button: the whole 180 x 97 card with its sign above the caption.
void StyleAnswerButton(TQuelButton& b, const wchar_t* sign, const wchar_t* caption) {
  StyleButton(b, L"ANSWER_BUTTON", kDarkText, 11, caption);  // base size plus its tag of 3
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
  Color = RGB(249, 245, 244);
  lblhint.SetBounds(152, 80, 564, 25);
  lblhint.SetTransparent(true);
  lblhint.SetAlignment(taCenter);
  lblhint.Font.Style = fsBold;
  lblhint.Font.Size = 13;  // base size plus its tag of 5
  lblhint.Font.Color = kGreen;
  lblhint.SetCaption(L"Have your problems been solved?");
  lblverifyurl.SetBounds(322, 136, 226, 25);
  lblverifyurl.SetTransparent(true);
  lblverifyurl.SetAlignment(taCenter);
  lblverifyurl.Font.Color = RGB(26, 102, 162);
  TFont over = lblverifyurl.Font;
  over.Color = RGB(13, 162, 231);
  over.Style = fsUnderline;
  lblverifyurl.SetFontOver(over);
  lblverifyurl.SetSupportMouseOverDown(true);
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
  StyleButton(btnback, L"BUTTON_PRIMARY", RGB(255, 255, 255), 9, L"Back to Main");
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
  TranslateCaptions(*this, false);
  lblverifyurl.SetVisible(false);
  lblmem.SetVisible(false);
  if (!PageIssue) return;
  const TIssueType type = PageIssue->FixType;
  lblverifyurl.SetVisible(type == itIELinkError || type == itNODefBrowser || type == itIESmall);
  if (type != itLowerMem) return;
  const std::wstring fontName = LangFontName();
  const int fontSize = LangFontSize();
  lblmem.BeginUpdate();
  lblmem.ClearRuns();
  std::wstring amount = FormatSize(TFrmOMKMain::MemoryFreedKB * 1024);
  for (const TMemoryRun& run : MemoryLineRuns(Translate(L"Message", L"FreeMemory", kFreeMemoryDefault), amount))
    lblmem.AddRun(run.text, {run.amount ? kGreen : kDarkText, fontName, fontSize, run.amount ? unsigned(fsBold) : 0u});
  lblmem.EndUpdate();
  lblmem.SetVisible(true);
}

void TFrmAsk::btnyesClick() { main_.SwitchPage(pgCompleteNo); }

void TFrmAsk::btnnoClick() { main_.SeekAnswers(L""); }

void TFrmAsk::btnbackClick() { main_.SwitchPage(pgHomeNo); }

void TFrmAsk::lblverifyurlClick() { OpenAddress(nullptr, main_.Servers.web_site); }

}  // namespace omk
