/*
 * Lists the recorded repair runs newest first and undoes the chosen one on a worker thread, with a
 * question before and a report after. runs_ holds the runs in journal order and shown_ the same
 * runs reversed for the list, so row i is runs_[size - 1 - i]. After an undo the runs are loaded
 * again so the list shows the new state.
 */
#include "shell/main/UndoWindow.h"

#include <atomic>
#include <memory>

#include "controls/PageStyle.h"
#include "platform/win/WorkerThread.h"
#include "repair/ChangeUndo.h"
#include "repair/ChangeWords.h"
#include "shell/main/ChangesWindow.h"
#include "shell/win/ChangeSentence.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {
namespace {

constexpr int kWidth = 620, kHeight = 400;

std::wstring Text(const wchar_t* key, const wchar_t* def) { return omk::Translate(L"Changes", key, def); }

std::wstring RunLine(const ChangeRun& run) {
  std::wstring line = RunTitleText(run) + L"  \u2013  " + run.Started + L"  \u2013  " +
                      FillIn(Text(L"RunChanges", L"%1 changes"), {std::to_wstring(run.Entries.size())});
  if (run.Undone) line += L"  \u2013  " + Text(L"RunUndone", L"undone");
  return line;
}

}  // namespace

TFrmUndo::TFrmUndo(std::wstring journalFolder) : TForm(L"FrmUndo"), folder_(std::move(journalFolder)) {
  SetClientSize(kWidth, kHeight);
  Color = kPageBackground;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);

  lblinfo.SetBounds(20, 44, kWidth - 40, 40);
  lblinfo.SetTransparent(true);
  lblinfo.SetWordBreak(true);
  StylePlainText(lblinfo);
  lblinfo.FocusControl = &lvruns;

  lvruns.SetBounds(20, 90, kWidth - 40, kHeight - 90 - 60);
  lvruns.ViewStyle = vsReport;
  lvruns.RowHeight = 28;
  lvruns.HotTrack = false;
  // Undo is enabled only for a run not yet undone; What changed for any selected run.
  lvruns.OnSelect = [this](int index) {
    btnundo.SetEnabled(index >= 0 && !shown_[static_cast<size_t>(index)].Run.Undone);
    btnchanges.SetEnabled(index >= 0);
  };

  btnundo.SetBounds(20, kHeight - 48, 120, 34);
  StyleButton(btnundo, TButtonKind::Primary, L"Undo");
  btnundo.Default = true;
  btnundo.OnClick = [this] { btnundoClick(); };
  btnchanges.SetBounds(150, kHeight - 48, 160, 34);
  StyleButton(btnchanges, TButtonKind::Secondary, L"What changed");
  btnchanges.OnClick = [this] { btnchangesClick(); };
  btnclose.SetBounds(kWidth - 20 - 120, kHeight - 48, 120, 34);
  StyleButton(btnclose, TButtonKind::Secondary, L"Close");
  btnclose.Cancel = true;
  btnclose.OnClick = [this] { Close(); };
  ActiveControl = &lvruns;
  // Texts come before the runs, so the list's lines are built in the current language.
  OnShow = [this] {
    Translate();
    LoadRuns();
    if (OnShown) OnShown(*this);
  };
  Loaded();
}

void TFrmUndo::Translate() {
  TranslateFormOptions options;
  options.label_hints = false;
  options.first_steps = [this](const TFont& face) {
    TakeLanguageFace(fxfrm1.CaptionFont, face, fxfrm1.Tag);
    for (TFont* font : {&msgdlg.TitleFont, &msgdlg.TextFont, &msgdlg.ButtonFont})
      TakeLanguageFace(*font, face, msgdlg.Tag);
    msgdlg.ButtonYes = omk::Translate(L"GUI", L"ButtonYes", L"Yes");
    msgdlg.ButtonNo = omk::Translate(L"GUI", L"ButtonNo", L"No");
    msgdlg.ButtonOK = omk::Translate(L"GUI", L"ButtonOK", L"OK");
    msgdlg.CloseHint = omk::Translate(L"GUI", L"ButtonClose", L"Close");
  };
  TranslateForm(*this, L"FrmUndo", options);
  const std::wstring caption = Text(L"UndoTitle", L"Undo a repair");
  SetCaption(caption);
  fxfrm1.SetCaption(caption);
  fxfrm1.HintClose = omk::Translate(L"GUI", L"ButtonClose", L"Close");
  fxfrm1.Arrange();
  btnundo.SetCaption(Text(L"UndoButton", L"Undo"));
  btnchanges.SetCaption(Text(L"WhatChanged", L"What changed"));
  btnclose.SetCaption(omk::Translate(L"GUI", L"ButtonClose", L"Close"));
}

void TFrmUndo::LoadRuns() {
  runs_ = LoadJournalRuns(folder_);
  // Reversed, so the newest run is the first row.
  shown_.assign(runs_.rbegin(), runs_.rend());
  lvruns.Clear();
  for (const JournalRun& run : shown_) lvruns.AddItem({RunLine(run.Run)});
  lblinfo.SetCaption(shown_.empty() ? Text(L"UndoNone", L"No repair has been recorded yet.")
                                    : Text(L"UndoInfo", L"Choose a repair to undo. Its changes are put back as they "
                                                        L"were before it ran."));
  // With runs present the newest is selected, and the buttons are set to match it here.
  lvruns.SetItemIndex(shown_.empty() ? -1 : 0);
  const bool any = !shown_.empty();
  btnundo.SetEnabled(any && !shown_[0].Run.Undone);
  btnchanges.SetEnabled(any);
}

int TFrmUndo::Ask(const std::wstring& text, int buttons, int icon) {
  // A test hook answers in place of the dialog.
  if (AskForTest) return AskForTest(text, buttons);
  return msgdlg.Show(text, Text(L"UndoTitle", L"Undo a repair"), buttons, icon, Handle());
}

void TFrmUndo::btnundoClick() {
  const int index = lvruns.ItemIndex();
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  // A copy, because LoadRuns replaces shown_ after the undo.
  const JournalRun run = shown_[static_cast<size_t>(index)];
  if (run.Run.Undone) {
    Ask(Text(L"UndoAlready", L"This repair was undone already."), mbOK, miInformation);
    return;
  }
  // With five runs, row 0 is runs_[4], the newest.
  const size_t position = runs_.size() - 1 - static_cast<size_t>(index);
  const std::vector<size_t> later = LaterRunsTouchingSamePlaces(runs_, position);
  // When later runs touched the same places, the warning names each of them in place of the plain
  // confirmation.
  if (!later.empty()) {
    std::wstring names;
    for (size_t i : later) names += (names.empty() ? L"" : L"; ") + RunTitleText(runs_[i].Run) + L" (" + runs_[i].Run.Started + L")";
    if (Ask(FillIn(Text(L"UndoLater", L"A later repair changed the same places since: %1. Undoing this one puts back "
                                      L"what was there before it, and so also takes back those later changes. Undo "
                                      L"anyway?"),
                   {names}),
            mbYesNo, miWarning) != mrYes)
      return;
  } else if (Ask(FillIn(Text(L"UndoConfirm", L"Undo the changes of \"%1\" made on %2?"),
                        {RunTitleText(run.Run), run.Run.Started}),
                 mbYesNo, miQuestion) != mrYes) {
    return;
  }
  const UndoOutcome outcome = UndoInBackground(run.FilePath);
  std::wstring report;
  if (outcome.Unreadable) {
    report = Text(L"UndoUnreadable", L"The record of this repair could not be read or updated.");
  } else if (outcome.AlreadyUndone) {
    report = Text(L"UndoAlready", L"This repair was undone already.");
  } else if (outcome.NotRestored.empty()) {
    report = FillIn(Text(L"UndoDone", L"%1 changes were put back."), {std::to_wstring(outcome.Restored)});
  } else {
    std::wstring list;
    for (const ChangeEntry& entry : outcome.NotRestored) list += L"\n\u2022 " + ChangeSentence(entry);
    report = FillIn(Text(L"UndoPartly", L"%1 changes were put back. These could not be restored:%2"),
                    {std::to_wstring(outcome.Restored), list});
  }
  // The note on irreversible actions is left out when the run had already been undone.
  if (!outcome.Irreversible.empty() && !outcome.AlreadyUndone)
    report += L"\n\n" + FillIn(Text(L"UndoIrreversible", L"%1 actions cannot be undone and were left as they are."),
                               {std::to_wstring(outcome.Irreversible.size())});
  // The report is shown as a warning when anything was not restored or the record could not be
  // read.
  Ask(report, mbOK, outcome.NotRestored.empty() && !outcome.Unreadable ? miInformation : miWarning);
  LoadRuns();
  // After the reload the same row is selected again.
  lvruns.SetItemIndex(index);
}

// The undo may wait for services to start or stop: it runs on a worker while
// this window, disabled, keeps painting.
UndoOutcome TFrmUndo::UndoInBackground(const std::wstring& filePath) {
  class UndoWorker : public WorkerThread {
   public:
    UndoWorker(std::wstring path, std::shared_ptr<UndoOutcome> outcome)
        : path_(std::move(path)), outcome_(std::move(outcome)) {}

   protected:
    // Runs on the worker thread and writes through the shared pointer.
    void Execute() override { *outcome_ = UndoJournalRun(path_); }

   private:
    std::wstring path_;
    std::shared_ptr<UndoOutcome> outcome_;
  };
  // Shared with the worker, so the result and the finish flag stay valid for both threads.
  auto outcome = std::make_shared<UndoOutcome>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto* worker = new UndoWorker(filePath, outcome);
  worker->OnTerminate = [done] { *done = true; };
  if (!worker->Start()) {
    delete worker;
    // When no thread can start, the undo runs on this thread and the window blocks while it works.
    return UndoJournalRun(filePath);
  }
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // Disabled, the window takes no input while it waits, but it still paints.
  EnableWindow(Handle(), FALSE);
  while (!*done) {
    // Waits up to 50 ms for a message, then handles whatever came, until the worker's termination
    // sets the flag.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    ProcessMessages();
  }
  EnableWindow(Handle(), TRUE);
  SetCursor(old);
  return *outcome;
}

void TFrmUndo::btnchangesClick() {
  const int index = lvruns.ItemIndex();
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  // Opens the changes window for the selected run, modally over this one.
  TFrmChanges window(shown_[static_cast<size_t>(index)]);
  window.ShowFor(Handle());
}

void TFrmUndo::ShowFor(HWND owner) {
  // Without an owner the window is centred on the screen instead.
  if (owner)
    CenterOn(owner);
  else
    CenterOnScreen();
  ShowModal(owner);
}

}  // namespace omk
