#pragma once
// TFrmOMKMain: the one top-level window of the main program. It holds the
// program's state (folders, settings, language, the catalogue with its
// repair engine), shows one page at a time in its work panel, carries the
// system menu and drives a repair from the confirmation to the question
// "Have your problems been solved?".
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelBusyIndicator.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelMsgBox.h"
#include "controls/QuelPanel.h"
#include "controls/QuelPopupMenu.h"
#include "controls/Timer.h"
#include "forum/MyQuestions.h"
#include "platform/IniText.h"
#include "platform/win/DiagnosticLogFile.h"
#include "repair/PerformanceRepairs.h"
#include "repair/uPCFixHelper.h"
#include "platform/ServerSettings.h"
#include "shell/Settings.h"

namespace omk {

class TFrmHome;
class TFrmProblem;
class TFrmFix;
class TFrmAsk;
class TFrmComplete;
class TFrmSubmit;
class TFrmSubmitted;
class TFrmCatch;
class TFrmTip;
class TFrmChanges;
class TFrmUndo;
class MainQuestionHost;
class MainOnline;

enum TPageNumber { pgHomeNo = 0, pgProblemNo, pgFixNo, pgAskNo, pgSubmitNo, pgCompleteNo, pgSubmittedNo };

// What the window is started with; the defaults are the running process's.
struct TMainStart {
  std::wstring program_folder;  // with trailing backslash; empty: the executable's folder
  std::vector<std::wstring> arguments;  // the command line after the program; empty: the process's
  std::wstring app_data;                // the user's application data folder; empty: the system's
};

// The diagnostic log in the data folder.
constexpr wchar_t kDiagnosticLogName[] = L"Diagnostics.log";

class TFrmOMKMain : public TForm {
  // The diagnostic log of this run; declared first so that it ends last,
  // after everything that may write to it.
  std::unique_ptr<DiagnosticLogFile> diagnostics_;

 public:
  explicit TFrmOMKMain(TMainStart start = {});
  ~TFrmOMKMain() override;

  // --- State (read and written by the pages and later windows) ---
  bool IsWin10 = false;
  WORD FileVersion[4] = {0, 0, 0, 0};
  int BuildNumber = 0;
  std::wstring VersionText;
  std::wstring ProgramFolder, AidmatePath, DataFolder, ConfigPath;
  std::vector<std::wstring> LanguageNames;
  Settings Config;
  std::wstring LanguageName, LanguageFile;
  ServerSettings Servers;
  TFixObject* CurrentIssue = nullptr;
  uint64_t FixStartTick = 0;
  TFixObject* FinishedIssue = nullptr;
  bool FirstShow = true;
  bool AnswersWaiting = false;
  // My questions: loaded from "Tip.ini" at creation, saved at destruction.
  std::unique_ptr<MyQuestions> Questions;
  // True while the start's assistance message query runs.
  bool AssistQueryRunning() const { return assistQueryRunning_; }
  TFixHelper* FixHelper() const { return fixHelper_.get(); }
  // The change journal's folder ("Changes" in the data folder) and the
  // journal file of the repair that finished last (empty: it changed nothing).
  std::wstring JournalFolder() const;
  std::wstring LastJournal;
  // The "What changed" window of one run, and the undo window of the system menu.
  void ShowChanges(const std::wstring& journalFile);
  void ShowUndoWindow();
  // The system menu under the caption's menu button (the button, Alt+Space).
  void ShowSystemMenu();
  // Called when those windows show (tests).
  std::function<void(TFrmChanges&)> OnChangesWindowShown;
  std::function<void(TFrmUndo&)> OnUndoWindowShown;
  // Process-wide: before the memory repair the available memory in KB,
  // after it the memory gained.
  static int64_t MemoryFreedKB;

  // --- Operations used by all pages ---
  // Makes page 0..6 the visible one; other numbers hide all pages.
  void SwitchPage(int page);
  // The visible page's number, or -1.
  int VisiblePage() const;
  // The page, when it has been created (null otherwise).
  TForm* Page(int page) const;
  // The skinned message box; answers 6 for Yes, 7 No, 1 OK.
  int ShowMsgBox(const std::wstring& text, const std::wstring& caption, int buttons, int icon);
  void ConfirmAndFix();
  void FixStarted(TFixObject* sender);
  void FixFinished(TFixObject* sender);
  // Loads a language, re-translates the window and the visible page and
  // rebuilds the system menu.
  void ChangeLanguage(const std::wstring& name);
  void BuildSystemMenu();
  // "Seek Answers" and the question page's "No": the assistance client
  // when it is installed, else the question form (page 4).
  void SeekAnswers(const std::wstring& page_address);
  // The question form's screen capture (its Screenshot button and hot key):
  // this window hides, the capture window freezes the screen, and the region
  // becomes the form's screenshot; the window comes back when it ends. From
  // another page the form is shown first; nothing happens during a repair,
  // over a modal window or while a capture runs.
  void StartCapture();
  // The update check, the news query and the news window.
  MainOnline& Online() const { return *online_; }
  // The capture window once a capture has been started (null before).
  TFrmCatch* CaptureWindow() const { return capture_.get(); }

  // Seams for tests: the system's restart question and the restart itself.
  std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption)> SystemQuestion;
  std::function<bool()> Restart;
  // Seam for tests: the system's notice (an OK box).
  std::function<void(HWND owner, const std::wstring& text, const std::wstring& caption)> SystemNotice;
  // Where the sibling product is installed; empty when it is not.
  std::function<std::wstring()> SweepsuiteFolderQuery = SweepsuiteFolder;
  // Seam for tests: the My questions window once it is on screen.
  std::function<void(TFrmTip&)> OnQuestionListShown;

  // --- Design ---
  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelImage imglog{this, L"imglog"};
  TPictureList il1{this, L"il1", 16, 16};
  TQuelButton btntip{this, L"btntip"};
  TQuelPanel pnlwork{this, L"pnlwork"};
  TQuelLabel lblver{this, L"lblver"};
  TQuelLabel lblcheckver{this, L"lblcheckver"};
  TQuelLabel lbllike{this, L"lbllike"};
  TQuelPopupMenu pmsys{this, L"pmsys"};
  TQuelMsgBox msgdlg{this, L"msgdlg"};
  TQuelBusyIndicator whint1{this, L"whint1"};
  TTimer tmr1{this, L"tmr1", 1000};
  TTimer tmrdelay{this, L"tmrdelay", 3000};
  TTimer TmrAnswer{this, L"TmrAnswer", 100};
  TTimer tmrshow{this, L"tmrshow", 300};
  // Removes the post-reboot task just after the first showing.
  TTimer tmrtask{this, L"tmrtask", 10};

  // --- Handlers ---
  void FormShow();
  void tmr1Timer();
  void tmrdelayTimer();
  void tmrshowTimer();
  void tmrtaskTimer();
  void imglogclick();
  void lblcheckverclick();
  void lbllikeclick();
  void btntipClick();
  void TmrAnswerTimer();
  // The completion of the assistance message query (user-interface thread).
  void AssistReplyArrived(const std::wstring& reply);
  // Takes in "TmpNewTips.txt" of the reply-check service; news lights "My question".
  void TakePendingReplies();
  void LightTipButton();
  // Tells screen readers whether the "My question" button is lit.
  void DescribeTipButton();
  // The keyboard hook: key-downs go to the system menu's shortcuts.
  void AppMessage(const MSG& msg);
  void FormMouseWheel();

  // Translates this window's own texts.
  void TranslateWindow();
  // Sizes "My question" to its caption, up to the caption buttons.
  void FitTipButton();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void DesignControls();
  void HandleFinish(TFixObject* issue, bool from_timer);
  // Tells the user why the home page lists no repairs when the engine could
  // not be set up.
  void ShowRepairEngineError();
  void StartAssistQuery();
  // Writes the settings files and "Tip.ini".
  void SaveState();
  void SetTipCaptionColor(COLORREF color);
  // The My questions window, modal; made for each opening.
  void ShowQuestionList();
  void CaptureEnded();
  std::wstring HelpAddress() const;

  TMainStart start_;
  std::wstring catalogueText_;  // what mmocfg holds
  std::unique_ptr<IniText> catalogue_;
  std::unique_ptr<TFixHelper> fixHelper_;
  std::unique_ptr<TFrmHome> pgHome_;
  std::unique_ptr<TFrmProblem> pgProblem_;
  std::unique_ptr<TFrmFix> pgFix_;
  std::unique_ptr<TFrmAsk> pgAsk_;
  std::unique_ptr<TFrmComplete> pgComplete_;
  // What the question pages use of this window; made with them.
  std::unique_ptr<MainQuestionHost> questionHost_;
  std::unique_ptr<TFrmSubmit> pgSubmit_;
  std::unique_ptr<TFrmSubmitted> pgSubmitted_;
  // Made at the first capture and kept: it delivers to pgSubmit_.
  std::unique_ptr<TFrmCatch> capture_;
  std::unique_ptr<MainOnline> online_;
  bool assistQueryRunning_ = false;
  bool askTaskRemoved_ = false;  // or replaced by this run's own task
  // A restart was asked for and the fix page waits for Windows to end the session.
  bool restartPending_ = false;
  // Shared with the running message query, which may end after this window.
  std::shared_ptr<TFrmOMKMain*> self_ = std::make_shared<TFrmOMKMain*>(this);
};

}  // namespace omk
