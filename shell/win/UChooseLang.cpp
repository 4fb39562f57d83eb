/*
 * Builds the language chooser's controls in code, applies the current language's font, and fills
 * the drop-down list with the languages found in the program folder. The constructor preselects
 * the detected language. Choose clears the previous result, centres the window and shows it
 * modally. btnOKClick stores the selected entry's value in chosen_, and Choose hands that value
 * back only for mrOk with a non-empty value. Enter acts as OK and Escape closes the window.
 */
#include "shell/win/UChooseLang.h"

#include <vector>

#include "controls/Skin.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {
namespace {

constexpr int kWidth = 370, kHeight = 180;

}  // namespace

TFrmLang::TFrmLang(const std::wstring& program_folder) : TForm(L"FrmLang") {
  SetClientSize(kWidth, kHeight);
  SetCaption(L"Choose Language");
  Color = RGB(249, 245, 244);

  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(L"Choose Language");

  lblinfo.SetBounds(40, 50, 290, 22);
  lblinfo.SetTransparent(true);
  lblinfo.Font.Color = RGB(56, 56, 56);
  lblinfo.SetSupportMouseOverDown(false);
  lblinfo.SetCaption(L"Please choose the language:");

  cbblang.SetBounds(40, 78, 290, 24);

  btnOK.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
  btnOK.BtnSplit = {8, 0, 32, 0};
  btnOK.SetTransparent(true);
  for (TFont* f : btnOK.StateFonts()) {
    f->Size = 9;  // base size plus its tag of 1
    f->Color = RGB(255, 255, 255);
  }
  btnOK.Tag = 1;
  // Centres the 86 by 34 button: left (370 - 86) / 2 = 142, top 180 - 52 = 128, leaving 18 px
  // below it.
  btnOK.SetBounds((kWidth - 86) / 2, kHeight - 52, 86, 34);
  btnOK.SetCaption(L"OK");
  btnOK.OnClick = [this] { btnOKClick(); };

  OnKeyDown = [this](WPARAM key, bool& handled) {
    // Only Escape and Return are marked handled; other keys pass on.
    handled = key == VK_ESCAPE || key == VK_RETURN;
    if (key == VK_ESCAPE) Close();
    if (key == VK_RETURN) btnOKClick();
  };
  Loaded();
  // The font of the language in use, if any (none at a first start): the
  // list shows every language's own name, which the font's links draw.
  TranslateFormOptions options;
  // The label's hint is not looked up; the captions and fonts still are.
  options.label_hints = false;
  TranslateForm(*this, L"FrmLang", options);

  // The languages of the program's own folder, in directory order.
  std::vector<std::wstring> names = ListLanguages(program_folder);
  for (const auto& name : names) cbblang.AddItem(NativeLanguageName(program_folder, name), name);
  const std::wstring detected = DetectLanguage(program_folder, names);
  // Falls back to the first entry, or to -1 when there are no languages. With names {"English",
  // "German"} and "German" detected, the loop gives 1. An empty or unlisted detection keeps 0.
  int selected = names.empty() ? -1 : 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!detected.empty() && names[i] == detected) selected = static_cast<int>(i);
  }
  cbblang.SetItemIndex(selected);
}

void TFrmLang::btnOKClick() {
  int index = cbblang.ItemIndex();
  // No selection stores an empty value, which Choose treats as no choice.
  chosen_ = index < 0 ? std::wstring() : cbblang.ItemValue(index);
  ModalResult = mrOk;
  // Inside a modal run, ModalResult carries the result back to ShowModal; outside one, the window
  // is closed directly.
  if (!IsModal()) Close();
}

bool TFrmLang::Choose(HWND owner, std::wstring* language_name) {
  // Clearing first keeps an earlier run's choice from being returned after a cancel.
  chosen_.clear();
  if (owner) {
    CenterOn(owner);
  } else {
    CenterOnScreen();
  }
  // A null language_name returns false even after OK.
  if (ShowModal(owner) != mrOk || chosen_.empty() || !language_name) return false;
  *language_name = chosen_;
  return true;
}

}  // namespace omk
