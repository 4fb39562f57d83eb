/*
 * Shows the changes of one recorded repair run, one list row per change entry, in a modal window.
 * The constructor lays out the controls and hooks drawing and the close button, and Translate
 * fills every text and the list each time the window shows. The list's rows are built from
 * run_.Run.Entries in order, so the draw handler can look up row index i as Entries[i] to choose
 * its colour. run_ is the form's own copy of the run.
 */
#include "shell/main/ChangesWindow.h"

#include "controls/Canvas32.h"
#include "controls/PageStyle.h"
#include "repair/ChangeWords.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {
namespace {

constexpr int kWidth = 760, kHeight = 440;

std::wstring Text(const wchar_t* key, const wchar_t* def) { return omk::Translate(L"Changes", key, def); }

}  // namespace

TFrmChanges::TFrmChanges(const JournalRun& run) : TForm(L"FrmChanges"), run_(run) {
  SetClientSize(kWidth, kHeight);
  Color = kPageBackground;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);

  lblrun.SetBounds(20, 44, kWidth - 40, 24);
  lblrun.SetTransparent(true);
  StyleHeading(lblrun, kDarkText);
  lblhint.SetBounds(20, 70, kWidth - 40, 20);
  lblhint.SetTransparent(true);
  StylePlainText(lblhint);
  lblhint.FocusControl = &lvchanges;

  // The list fills the space from the hint label down to 60 pixels above the bottom; the close
  // button takes the bottom strip.
  lvchanges.SetBounds(20, 96, kWidth - 40, kHeight - 96 - 60);
  lvchanges.ViewStyle = vsReport;
  // Two lines a row: a change names its value and the whole key path.
  lvchanges.RowHeight = 40;
  lvchanges.HotTrack = false;
  lvchanges.Font.Color = kDarkText;
  lvchanges.OnDrawItem = [this](TCanvas32& canvas, const TListItem& item, int index, RECT r, unsigned state,
                                bool& handled) {
    // The whole row is painted here, so the list draws nothing of its own.
    handled = true;
    if (state & isSelected) canvas.Pixels().FillRect({r.left, r.top, r.right, r.bottom}, ArgbOfColor(lvchanges.SelectedColor));
    // Margins are scaled to the list's DPI, so the text keeps the same distance from the row's
    // edges at any scale.
    const int margin = lvchanges.Scale(10);
    RECT text{r.left + margin, r.top + lvchanges.Scale(3), r.right - margin, r.bottom - lvchanges.Scale(3)};
    // What cannot be undone is told in a quieter colour.
    const bool reversible = IsReversible(run_.Run.Entries[static_cast<size_t>(index)]);
    // Word breaking lets a long sentence use the second line of the 40-pixel row, and the ellipsis
    // cuts off anything past it.
    canvas.DrawText(item.Caption, text, lvchanges.Font.Handle(lvchanges.Dpi()),
                    reversible ? kDarkText : RGB(110, 110, 110), DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
  };

  btnclose.SetBounds(kWidth - 20 - 120, kHeight - 48, 120, 34);
  StyleButton(btnclose, TButtonKind::Primary, L"Close");
  // Being both Default and Cancel, the close button answers Enter as well as Escape.
  btnclose.Default = true;
  btnclose.Cancel = true;
  btnclose.OnClick = [this] { Close(); };
  ActiveControl = &lvchanges;
  OnShow = [this] {
    // Texts are applied on every show, not in the constructor, so they follow the language in use
    // when the window opens.
    Translate();
    if (OnShown) OnShown(*this);
  };
  Loaded();
}

void TFrmChanges::Translate() {
  TranslateFormOptions options;
  options.label_hints = false;
  options.first_steps = [this](const TFont& face) { TakeLanguageFace(fxfrm1.CaptionFont, face, fxfrm1.Tag); };
  TranslateForm(*this, L"FrmChanges", options);
  const std::wstring caption = Text(L"WhatChanged", L"What changed");
  SetCaption(caption);
  fxfrm1.SetCaption(caption);
  fxfrm1.HintClose = omk::Translate(L"GUI", L"ButtonClose", L"Close");
  fxfrm1.Arrange();
  lblrun.SetCaption(RunTitleText(run_.Run) + L"  \u2013  " + run_.Run.Started);
  btnclose.SetCaption(omk::Translate(L"GUI", L"ButtonClose", L"Close"));
  // Clearing first keeps a repeated show from listing the entries twice.
  lvchanges.Clear();
  for (const ChangeEntry& entry : run_.Run.Entries) lvchanges.AddItem({ChangeSentence(entry)});
  // For three entries the hint reads "3 changes, newest last:"; with no entries it says the repair
  // changed nothing.
  lblhint.SetCaption(run_.Run.Entries.empty()
                         ? Text(L"NoChanges", L"This repair changed nothing.")
                         : FillIn(Text(L"ChangeCount", L"%1 changes, newest last:"),
                                  {std::to_wstring(run_.Run.Entries.size())}));
  // Selects the first row so the list has a current item when it takes the focus.
  if (lvchanges.Count() > 0) lvchanges.SetItemIndex(0);
}

// Without an owner the window is centred on the screen instead.
void TFrmChanges::ShowFor(HWND owner) {
  if (owner)
    CenterOn(owner);
  else
    CenterOnScreen();
  ShowModal(owner);
}

}  // namespace omk
