#include "shell/main/ChangesWindow.h"

#include "controls/PageStyle.h"
#include "repair/ChangeWords.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {
namespace {

constexpr int kWidth = 760, kHeight = 440;

std::wstring Text(const wchar_t* key, const wchar_t* def) { return omk::Translate(L"Changes", key, def); }

}  // namespace

std::wstring ChangeSentence(const ChangeEntry& entry) {
  return DescribeChange(entry, [](const wchar_t* key, const wchar_t* def) { return Text(key, def); });
}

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

  lvchanges.SetBounds(20, 96, kWidth - 40, kHeight - 96 - 60);
  lvchanges.ViewStyle = vsReport;
  lvchanges.RowHeight = 26;
  lvchanges.HotTrack = false;

  btnclose.SetBounds(kWidth - 20 - 120, kHeight - 48, 120, 34);
  StyleButton(btnclose, TButtonKind::Primary, L"Close");
  btnclose.Default = true;
  btnclose.Cancel = true;
  btnclose.OnClick = [this] { Close(); };
  ActiveControl = &lvchanges;
  OnShow = [this] {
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
  lblrun.SetCaption(run_.Run.Title + L"  \u2013  " + run_.Run.Started);
  btnclose.SetCaption(omk::Translate(L"GUI", L"ButtonClose", L"Close"));
  lvchanges.Clear();
  for (const ChangeEntry& entry : run_.Run.Entries) lvchanges.AddItem({ChangeSentence(entry)});
  lblhint.SetCaption(run_.Run.Entries.empty()
                         ? Text(L"NoChanges", L"This repair changed nothing.")
                         : FillIn(Text(L"ChangeCount", L"%1 changes, newest last:"),
                                  {std::to_wstring(run_.Run.Entries.size())}));
  if (lvchanges.Count() > 0) lvchanges.SetItemIndex(0);
}

void TFrmChanges::ShowFor(HWND owner) {
  if (owner)
    CenterOn(owner);
  else
    CenterOnScreen();
  ShowModal(owner);
}

}  // namespace omk
