/*
 * Builds the page shown while a repair runs: a bold hint and a wait notice centred under a looping
 * animation. The animation's frames come from one skin strip loaded into il1. OnShow only
 * translates the labels.
 */
#include "shell/main/uFix.h"

#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "shell/win/TranslateForm.h"
#include "shell/main/uMain.h"

namespace omk {

TFrmFix::TFrmFix(TFrmOMKMain& main, TWinControl* host) : TForm(L"FrmFix", host, &main) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  lblhint.SetBounds(152, 272, 564, 25);
  lblhint.SetTransparent(true);
  lblhint.SetAlignment(taCenter);
  lblhint.Font.Style = fsBold;
  lblhint.Font.Size = 9;  // base size plus its tag of 1
  lblhint.Tag = 1;
  StylePlainText(lblhint);
  lblhint.Font.Color = kDarkText;
  lblhint.SetCaption(L"We are trying the best to fix your problem.");
  lbldesc.SetBounds(152, 311, 564, 25);
  lbldesc.SetTransparent(true);
  lbldesc.SetAlignment(taCenter);
  lbldesc.Font.Color = kDarkText;
  StylePlainText(lbldesc);
  lbldesc.SetCaption(L"The process may need minutes. Please wait...");
  // The nine frames of the fixing animation, one after the other, 33 ms each.
  il1.Add(LoadSkin(L"FIXING_FRAMES"), LoadSkin2x(L"FIXING_FRAMES"));
  aniimg1.SetBounds(364, 104, 141, 138);
  aniimg1.SetTransparent(true);
  // il1 is declared before aniimg1, so it is destroyed after it and outlives this pointer.
  aniimg1.Frames = &il1;
  aniimg1.Interval = 33;
  aniimg1.Loop = true;
  OnShow = [this] {
    TranslateFormOptions options;
    options.label_hints = false;
    TranslateForm(*this, L"FrmFix", options);
  };
  Loaded();
  // Started only after Loaded(), so it runs from construction, before any showing.
  aniimg1.SetActive(true);
}

}  // namespace omk
