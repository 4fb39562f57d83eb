#pragma once
// TFrmUndo (form name "FrmUndo"): the recorded repair runs, newest first
// (repair, date, number of changes), from the system menu's "Undo a
// repair...". "Undo" puts the chosen run's changes back in reverse order:
// it asks first, warns when a later run changed the same places since (the
// user may go on), and tells what it could not restore. "What changed"
// lists the run's changes. Enter undoes, Escape closes.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "controls/QuelMsgBox.h"
#include "repair/ChangeJournal.h"
#include "repair/ChangeUndo.h"

namespace omk {

class TFrmUndo : public TForm {
 public:
  explicit TFrmUndo(std::wstring journalFolder);

  // Shows the window modally, centred on owner.
  void ShowFor(HWND owner);

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelLabel lblinfo{this, L"lblinfo"};
  TQuelListView lvruns{this, L"lvruns"};
  TQuelButton btnundo{this, L"btnundo"};
  TQuelButton btnchanges{this, L"btnchanges"};
  TQuelButton btnclose{this, L"btnclose"};
  TQuelMsgBox msgdlg{this, L"msgdlg"};

  // The runs as listed (newest first); reloaded after each undo.
  const std::vector<JournalRun>& Runs() const { return shown_; }
  void btnundoClick();
  void btnchangesClick();

  // Called once the window shows, after its texts (tests).
  std::function<void(TFrmUndo&)> OnShown;
  // Stands in for the message box in tests: answers as the box would.
  std::function<int(const std::wstring& text, int buttons)> AskForTest;

 private:
  void Translate();
  void LoadRuns();
  int Ask(const std::wstring& text, int buttons, int icon);
  UndoOutcome UndoInBackground(const std::wstring& filePath);
  std::wstring folder_;
  std::vector<JournalRun> runs_;   // oldest first, as the journal keeps them
  std::vector<JournalRun> shown_;  // newest first
};

}  // namespace omk
