#pragma once
// TFrmChanges (form name "FrmChanges"): what one recorded repair run
// changed, one sentence per change in plain words, the ones that cannot be
// undone marked as such. Opened from the completion page's "What changed"
// link and from the undo window. Enter and Escape close it; the list reads
// out each change to a screen reader.
#include <windows.h>

#include <functional>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "repair/ChangeJournal.h"
#include "shell/win/ChangeSentence.h"

namespace omk {

class TFrmChanges : public TForm {
 public:
  explicit TFrmChanges(const JournalRun& run);

  // Shows the window modally, centred on owner.
  void ShowFor(HWND owner);

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelLabel lblrun{this, L"lblrun"};
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelListView lvchanges{this, L"lvchanges"};
  TQuelButton btnclose{this, L"btnclose"};

  // Called once the window shows, after its texts (tests).
  std::function<void(TFrmChanges&)> OnShown;

 private:
  void Translate();
  JournalRun run_;
};

}  // namespace omk
