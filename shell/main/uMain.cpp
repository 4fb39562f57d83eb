#include "shell/main/uMain.h"

#include <shellapi.h>
#include <wchar.h>

#include <algorithm>

#include "assist/NotificationService.h"
#include "controls/Canvas32.h"
#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "forum/uChekAssist.h"
#include "platform/DiagnosticLog.h"
#include "platform/win/WorkerThread.h"
#include "platform/win/FileVersionInfo.h"
#include "repair/IssueCatalogue.h"
#include "platform/win/OpenAddress.h"
#include "platform/win/Privileges.h"
#include "shell/main/MainRestorePointUi.h"
#include "forum/CatchSettings.h"
#include "forum/UCatch.h"
#include "forum/uSubmit.h"
#include "forum/uSubmitted.h"
#include "forum/uTips.h"
#include "shell/main/MainOnline.h"
#include "shell/main/MainQuestionHost.h"
#include "shell/main/MakerLogo.h"
#include "shell/main/ProgramIcon.h"
#include "shell/main/uAsk.h"
#include "shell/main/uComplete.h"
#include "shell/main/uFix.h"
#include "shell/main/uHome.h"
#include "shell/main/uProblem.h"
#include "shell/win/AskTask.h"
#include "shell/win/DataFolder.h"
#include "shell/main/ChangesWindow.h"
#include "shell/main/UndoWindow.h"
#include "shell/win/Language.h"
#include "platform/win/ServerSettingsFile.h"
#include "shell/win/SettingsFiles.h"
#include "shell/win/TranslateForm.h"
#include "shell/win/Startup.h"
#include "shell/win/UChooseLang.h"
#include "platform/TextCase.h"
#include "platform/win/FileSystem.h"
#include "platform/win/OwnProcess.h"
#include "platform/VersionText.h"

namespace omk {

int64_t TFrmOMKMain::MemoryFreedKB = 0;

namespace {

constexpr UINT kChangeLanguageMessage = WM_APP + 0x120;  // wParam: index into LanguageNames
constexpr COLORREF kTipNormal = RGB(255, 255, 255);
constexpr COLORREF kTipAnswersWaiting = RGB(254, 108, 0);

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The "My question" button's 11 glyphs: an envelope, the later ones lit for
// the animation when answers wait.
Bitmap32 TipGlyphs() {
  Bitmap32 strip(16 * 11, 16, 0);
  for (int i = 0; i < 11; ++i) {
    const uint8_t lit = static_cast<uint8_t>(i == 0 ? 0 : 20 * i);
    strip.FillRect({i * 16 + 1, 3, i * 16 + 15, 13}, ArgbOf(255, 255, uint8_t(255 - lit), uint8_t(255 - lit)));
    for (int x = 1; x < 8; ++x) {
      strip.SetPixel(i * 16 + x, 3 + x / 2 + 1, ArgbOf(255, 0, 90, 170));
      strip.SetPixel(i * 16 + 15 - x, 3 + x / 2 + 1, ArgbOf(255, 0, 90, 170));
    }
  }
  return strip;
}

}  // namespace

TFrmOMKMain::TFrmOMKMain(TMainStart start)
    : TForm(L"FrmOMKMain", nullptr, nullptr, true, kMainWindowClass), start_(std::move(start)) {
  DesignControls();
  // Worker threads hand their results to this thread.
  UiThread::Attach();
  // 1.
  MemoryFreedKB = 0;
  IsWin10 = IsWindows10OrLater();
  // 2.
  const std::wstring exe = ExecutablePath();
  VS_FIXEDFILEINFO fixed{};
  if (ReadFixedFileInfo(exe, fixed)) {
    FileVersion[0] = HIWORD(fixed.dwFileVersionMS);
    FileVersion[1] = LOWORD(fixed.dwFileVersionMS);
    FileVersion[2] = HIWORD(fixed.dwFileVersionLS);
    FileVersion[3] = LOWORD(fixed.dwFileVersionLS);
  }
  BuildNumber = FileVersion[3];
  // 3.
  ProgramFolder = start_.program_folder.empty() ? FolderOf(exe) : start_.program_folder;
  if (!ProgramFolder.empty() && ProgramFolder.back() != L'\\') ProgramFolder += L'\\';
  AidmatePath = ProgramFolder + L"Aidmate.exe";
  Servers = LoadServerSettings(ProgramFolder);
  // 4.
  DataFolder = ResolveDataFolder(ProgramFolder, start_.app_data);
  diagnostics_ = StartDiagnosticLog(DataFolder + kDiagnosticLogName);
  RecordDataFolder(DataFolder);
  ConfigPath = DataFolder + L"config.ini";
  // 5.
  VersionText = FormatVersionText(FileVersion[0], FileVersion[1], FileVersion[2], FileVersion[3]);
  LanguageNames = ListLanguages(ProgramFolder);
  // 6.
  Config = LoadSettings(DataFolder, ProgramFolder, UserSecretCodec());
  LanguageName = Config.language_name;
  // 7.
  if (Config.first_run) {
    std::wstring detected = DetectLanguage(ProgramFolder, LanguageNames);
    if (!detected.empty()) {
      Config.language_name = detected;
    } else {
      TFrmLang window(ProgramFolder);
      window.Choose(Handle(), &Config.language_name);
    }
  }
  // 8.
  ChangeLanguage(Config.language_name);
  // 9.
  catalogueText_ = IssueCatalogueText(Servers.help_forum);
  catalogue_ = std::make_unique<IniText>(catalogueText_);
  fixHelper_ = std::make_unique<TFixHelper>(catalogue_.get(), ProgramFolder);
  fixHelper_->OnFixStart = [this](TFixObject* sender) { FixStarted(sender); };
  fixHelper_->OnFixFinish = [this](TFixObject* sender) { FixFinished(sender); };
  {
    JournalLimits limits;
    limits.KeepRuns = Config.journal_keep_runs;
    limits.KeepDays = Config.journal_keep_days;
    fixHelper_->SetJournalFolder(JournalFolder(), limits);
  }
  // 10.
  Questions = std::make_unique<MyQuestions>(ForumConstantsFrom(Servers), Servers.assist_site);
  Questions->LoadQuestions(DataFolder);
  TakePendingReplies();
  StartAssistQuery();
  online_ = std::make_unique<MainOnline>(*this);
  // 11.
  CurrentIssue = nullptr;
  FirstShow = true;
  // 12. Reaching the Task Scheduler takes long enough to hold up the first
  // picture, so a start that shows the window at once removes the
  // post-reboot task just after it has shown (tmrtask). A start with "-ask"
  // shows nothing until the desktop is up and removes it now.
  std::vector<std::wstring> args = start_.arguments.empty() ? CommandLineArguments() : start_.arguments;
  if (!args.empty() && FoldCase(args[0]) == L"-ask") {
    tmrtaskTimer();
    tmrshow.SetEnabled(true);
  } else {
    SwitchPage(pgHomeNo);
  }
  // Started by the notifier's "My questions", or told so by such a start
  // later (also from a process without elevation): the list opens once the
  // window is up.
  ChangeWindowMessageFilterEx(Handle(), kOpenMyQuestionsMessage, MSGFLT_ALLOW, nullptr);
  if (IsMyQuestionsStart(args)) PostMessageW(Handle(), kOpenMyQuestionsMessage, 0, 0);
  // 13.
  SetMessageHook([this](const MSG& m) { AppMessage(m); });
}

TFrmOMKMain::~TFrmOMKMain() {
  SetMessageHook({});
  // A message query still running finds no window to report to.
  *self_ = nullptr;
  tmrdelay.SetEnabled(false);
  tmrshow.SetEnabled(false);
  tmr1.SetEnabled(false);
  TmrAnswer.SetEnabled(false);
  online_.reset();  // its news window belongs to this window
  SaveState();
  LanguageNames.clear();
  if (Questions) {
    Questions->FreeQuestions();
    Questions.reset();
  }
  // The pages read the catalogue's records: they go before it.
  pgHome_.reset();
  pgProblem_.reset();
  pgFix_.reset();
  pgAsk_.reset();
  pgComplete_.reset();
  capture_.reset();  // it delivers to the question form
  pgSubmit_.reset();
  pgSubmitted_.reset();
  questionHost_.reset();
  CurrentIssue = FinishedIssue = nullptr;
  fixHelper_.reset();
  catalogue_.reset();
}

void TFrmOMKMain::SaveState() {
  Config.language_name = LanguageName;
  // With a token, the assistance link's notification service is installed and started.
  SaveSettings(Config, DataFolder, ProgramFolder, UserSecretCodec(),
               [this] { InstallNotificationService(ProgramFolder); });
  if (Questions) Questions->SaveQuestions(DataFolder);
}

void TFrmOMKMain::DesignControls() {
  SetClientSize(875, 550);
  Font.Name = L"Tahoma";
  Font.Size = 8;
  fxfrm1.SetBounds(0, 0, 875, 550);
  // Also the window's text, which the taskbar, Alt+Tab and screen readers show.
  fxfrm1.SetCaption(L"Orvel Mendkit");
  fxfrm1.Tag = 1;  // the caption one point above the language's size
  fxfrm1.CaptionHeight = 30;
  fxfrm1.CornerRadius = 5;
  // The program's own icon, as the taskbar and the file show it.
  fxfrm1.Logo = ProgramIconPicture(16);
  fxfrm1.Logo2x = ProgramIconPicture(32);
  fxfrm1.ShowMenuButton = true;
  fxfrm1.ShowMinimizeButton = true;
  fxfrm1.DragAnywhere = true;
  fxfrm1.OnMenuClick = [this] { ShowSystemMenu(); };
  // Closing the main window ends the program.
  fxfrm1.OnCloseClick = [this] { PostQuitMessage(0); };
  lblhint.SetBounds(88, 36, 520, 24);
  StyleHeading(lblhint, kDarkText, false);
  lblhint.SetCaption(L"Help fix PC problems in an intelligent & automatic way!");
  imglog.SetBounds(718, 30, 146, 26);
  imglog.SetPicture(MakerLogoPlate(1), MakerLogoPlate(2));
  imglog.Cursor = IDC_HAND;
  imglog.SetHint(L"Orvelsoft");  // the maker's name, as the plate shows it: what screen readers call the link
  imglog.OnClick = [this] { imglogclick(); };
  for (int i = 0; i < 11; ++i) {
    Bitmap32 one(16, 16);
    one.CopyFrom(TipGlyphs(), {i * 16, 0, i * 16 + 16, 16}, 0, 0);
    il1.Add(one);
  }
  btntip.SetBounds(633, 1, 80, 28);
  btntip.SetTransparent(true);
  btntip.Imagelist = &il1;
  btntip.Imgindex = 0;
  for (TFont* f : btntip.StateFonts()) f->Color = kTipNormal;
  btntip.SetCaption(L"My question");
  btntip.OnClick = [this] { btntipClick(); };
  pnlwork.SetBounds(3, 70, 869, 459);
  pnlwork.Color = kWhite;
  lblver.SetBounds(15, 530, 210, 18);
  lblver.SetTransparent(true);
  lblver.Font.Color = kDarkText;
  StylePlainText(lblver);
  lblcheckver.SetBounds(231, 529, 200, 18);
  lblcheckver.SetTransparent(true);
  StyleLink(lblcheckver);
  lblcheckver.SetCaption(L"Check new version");
  lblcheckver.OnClick = [this] { lblcheckverclick(); };
  lbllike.SetBounds(678, 529, 180, 18);
  lbllike.SetTransparent(true);
  StyleLink(lbllike);
  lbllike.SetAlignment(taRightJustify);
  lbllike.SetCaption(L"Like it");
  lbllike.OnClick = [this] { lbllikeclick(); };
  tmr1.OnTimer = [this] { tmr1Timer(); };
  tmrdelay.OnTimer = [this] { tmrdelayTimer(); };
  tmrshow.OnTimer = [this] { tmrshowTimer(); };
  tmrtask.OnTimer = [this] { tmrtaskTimer(); };
  TmrAnswer.OnTimer = [this] { TmrAnswerTimer(); };
  OnShow = [this] { FormShow(); };
  Loaded();
  CenterOnScreen();
}

void TFrmOMKMain::TranslateWindow() {
  TranslateFormOptions options;
  options.label_hints = true;
  options.first_steps = [this](const TFont& face) {
    // The message box, the system menu and the caption bar show the language's font too.
    for (TFont* font : {&msgdlg.TitleFont, &msgdlg.TextFont, &msgdlg.ButtonFont})
      TakeLanguageFace(*font, face, msgdlg.Tag);
    pmsys.Fonts[0].Color = kDarkText;
    for (TFont& font : pmsys.Fonts) TakeLanguageFace(font, face, pmsys.Tag);
    msgdlg.ButtonYes = Translate(L"GUI", L"ButtonYes", L"Yes");
    msgdlg.ButtonNo = Translate(L"GUI", L"ButtonNo", L"No");
    msgdlg.ButtonOK = Translate(L"GUI", L"ButtonOK", L"OK");
    msgdlg.CloseHint = Translate(L"GUI", L"ButtonClose", L"Close");
    TakeLanguageFace(fxfrm1.CaptionFont, face, fxfrm1.Tag);
    fxfrm1.HintMinimize = Translate(L"GUI", L"ButtonMinimize", L"Minimize");
    fxfrm1.HintMaximize = Translate(L"GUI", L"ButtonMaximize", L"Maximize");
    fxfrm1.HintClose = Translate(L"GUI", L"ButtonClose", L"Close");
    fxfrm1.HintRestore = Translate(L"GUI", L"ButtonRestore", L"Restore");
    fxfrm1.HintMenu = Translate(L"GUI", L"ButtonMenu", L"Menu");
    fxfrm1.Arrange();  // hands the hints to the caption buttons
    fxfrm1.Invalidate();
  };
  options.last_steps = [this](const TFont&) {
    lblver.SetCaption(Translate(L"Translation", L"CurVer", L"Current Version:") + L" " + VersionText);
    FitTipButton();
    DescribeTipButton();
  };
  TranslateForm(*this, L"FrmOMKMain", options);
}

void TFrmOMKMain::FitTipButton() {
  // From its place at 633 up to the caption buttons (the menu button is the
  // leftmost of them), as wide as its picture and caption need.
  const int left = btntip.Left();
  const int limit = fxfrm1.btnmenu.Left() - 4;
  if (limit <= left) return;  // the frame is not arranged yet
  TCanvas32 measure;
  int width = limit - left;
  if (measure.SetSize(1, 1)) {
    const SIZE text = measure.TextExtent(btntip.Caption(), btntip.StateFonts()[0]->Handle(96));
    // glyph at 2, caption 2 after it, 2 free at the right; and some slack
    // for other DPIs, where text widths do not scale exactly
    width = std::min(width, 2 + il1.Width() + 2 + static_cast<int>(text.cx) + 2 + 6);
  }
  if (width != btntip.Width()) btntip.SetBounds(left, btntip.Top(), width, btntip.Height());
  btntip.Invalidate();
}

void TFrmOMKMain::ChangeLanguage(const std::wstring& name) {
  // An empty name stays empty: the English file is used and "Lang" is written back empty.
  std::wstring languageName = LanguageName;
  // Without even the English file the program cannot go on: the box says so, then the process ends.
  LoadLanguage(ProgramFolder, name, &languageName, &LanguageFile,
               [this](const std::wstring& text, const std::wstring& caption) {
                 msgdlg.Show(text, caption, mbOK, miError, Handle());
               });
  LanguageName = languageName;
  Config.language_name = LanguageName;
  TranslateWindow();
  BuildSystemMenu();
  // The visible page takes the new language at once; the others when next shown.
  switch (VisiblePage()) {
    case pgHomeNo: pgHome_->Retranslate(); break;
    case pgProblemNo: pgProblem_->Show(); break;  // its showing translates and shows the issue again
    case pgFixNo:
    case pgAskNo:
    case pgCompleteNo: Page(VisiblePage())->Show(); break;
    // Showing these again would empty what the user typed or lose the address.
    case pgSubmitNo: pgSubmit_->Retranslate(); break;
    case pgSubmittedNo: pgSubmitted_->Retranslate(); break;
    default: break;
  }
}

void TFrmOMKMain::BuildSystemMenu() {
  TMenuItem& items = pmsys.Items;
  items.Clear();
  TMenuItem& help = items.Add(L"pmHelp", Translate(L"Translation", L"pmHelp", L"Help Online"));
  help.ShortCutKey = VK_F1;
  help.OnClick = [this] { OpenAddress(Handle(), HelpAddress()); };
  items.Add(L"pmforum", Translate(L"Translation", L"pmforum", L"Forum")).OnClick = [this] {
    OpenAddress(Handle(), Servers.help_forum);
  };
  items.Add(L"pmHome", Translate(L"Translation", L"pmHome", L"Home Page")).OnClick = [this] {
    OpenAddress(Handle(), Servers.web_site + L"/");
  };
  items.Add(L"pmContact", Translate(L"Translation", L"pmContact", L"Contact us")).OnClick = [this] {
    OpenAddress(Handle(), Servers.web_site + L"/help.html");
  };
  items.Add(L"N1", L"-");
  TMenuItem& checkVer = items.Add(L"pmCheckVer", Translate(L"Translation", L"pmCheckVer", L"Checks for New version"));
  checkVer.AutoCheck = true;
  checkVer.Checked = Config.check_update;
  checkVer.OnClick = [this, &checkVer] { Config.check_update = checkVer.Checked; };
  TMenuItem& checkMsg = items.Add(L"pmCheckMsg", Translate(L"Translation", L"pmCheckMsg", L"Auto Check News"));
  checkMsg.AutoCheck = true;
  checkMsg.Checked = Config.get_news;
  checkMsg.OnClick = [this, &checkMsg] { Config.get_news = checkMsg.Checked; };
  items.Add(L"N2", L"-");
  TMenuItem& lang = items.Add(L"pmLang", Translate(L"Translation", L"pmLang", L"Languages"));
  for (size_t i = 0; i < LanguageNames.size(); ++i) {
    TMenuItem& item = lang.Add(LanguageNames[i], NativeLanguageName(ProgramFolder, LanguageNames[i]));
    item.RadioItem = true;
    item.AutoCheck = true;
    item.Checked = EqualsNoCase(LanguageNames[i], LanguageName);
    // Loading a language rebuilds this menu, so the load waits until the
    // click that runs inside the menu has returned.
    item.OnClick = [this, &item, i] {
      if (item.Checked) PostMessageW(Handle(), kChangeLanguageMessage, i, 0);
    };
  }
  lang.Add(L"TranslateTo", Translate(L"Message", L"TranslateTo", L"Translate to..")).OnClick = [this] {
    OpenAddress(Handle(), Servers.web_site + L"/language.html");
  };
  items.Add(L"pmUndo", Translate(L"Changes", L"pmUndo", L"Undo a repair\u2026")).OnClick = [this] {
    ShowUndoWindow();
  };
  items.Add(L"pmAbout", Translate(L"Translation", L"pmAbout", L"About..")).OnClick = [this] {
    online_->ShowAbout();
  };
}

void TFrmOMKMain::ShowSystemMenu() {
  // Opened under the button and towards the window, whose right edge the button is at.
  RECT r = fxfrm1.btnmenu.PixelBounds();
  POINT pt{r.right, r.bottom};
  ClientToScreen(Handle(), &pt);
  pmsys.Popup(pt.x, pt.y, Handle(), TQuelPopupMenu::paRight);
}

std::wstring TFrmOMKMain::JournalFolder() const { return DataFolder.empty() ? std::wstring() : DataFolder + L"Changes"; }

void TFrmOMKMain::ShowUndoWindow() {
  TFrmUndo window(JournalFolder());
  if (OnUndoWindowShown) window.OnShown = OnUndoWindowShown;
  window.ShowFor(Handle());
}

void TFrmOMKMain::ShowChanges(const std::wstring& journalFile) {
  JournalRun run;
  if (!LoadJournalRun(journalFile, run)) {
    ShowMsgBox(Translate(L"Changes", L"UndoUnreadable", L"The record of this repair could not be read or updated."),
               Translate(L"Changes", L"WhatChanged", L"What changed"), mbOK, miWarning);
    return;
  }
  TFrmChanges window(run);
  if (OnChangesWindowShown) window.OnShown = OnChangesWindowShown;
  window.ShowFor(Handle());
}

std::wstring TFrmOMKMain::HelpAddress() const {
  // The web site's host without its scheme, as the help address is written.
  std::wstring host = Servers.web_site;
  size_t scheme = host.find(L"://");
  if (scheme != std::wstring::npos) host = host.substr(scheme + 3);
  return host + L"/PCE/Help/mendkit/";
}

TForm* TFrmOMKMain::Page(int page) const {
  switch (page) {
    case pgHomeNo: return pgHome_.get();
    case pgProblemNo: return pgProblem_.get();
    case pgFixNo: return pgFix_.get();
    case pgAskNo: return pgAsk_.get();
    case pgCompleteNo: return pgComplete_.get();
    case pgSubmitNo: return pgSubmit_.get();
    case pgSubmittedNo: return pgSubmitted_.get();
    default: return nullptr;
  }
}

int TFrmOMKMain::VisiblePage() const {
  for (int i = 0; i <= pgSubmittedNo; ++i)
    if (TForm* p = Page(i); p && p->Visible()) return i;
  return -1;
}

void TFrmOMKMain::SwitchPage(int page) {
  for (int i : {pgProblemNo, pgFixNo, pgAskNo, pgSubmitNo, pgCompleteNo, pgSubmittedNo, pgHomeNo})
    if (TForm* p = Page(i)) p->Hide();
  switch (page) {
    case pgHomeNo:
      if (!pgHome_) pgHome_ = std::make_unique<TFrmHome>(*this, &pnlwork);
      pgHome_->Show();
      break;
    case pgProblemNo:
      if (!pgProblem_) pgProblem_ = std::make_unique<TFrmProblem>(*this, &pnlwork);
      pgProblem_->Show();
      break;
    case pgFixNo:
      if (!pgFix_) pgFix_ = std::make_unique<TFrmFix>(*this, &pnlwork);
      pgFix_->Show();
      break;
    case pgAskNo:
      if (!pgAsk_) pgAsk_ = std::make_unique<TFrmAsk>(*this, &pnlwork);
      pgAsk_->PageIssue = CurrentIssue;
      pgAsk_->Show();
      break;
    case pgCompleteNo:
      if (!pgComplete_) pgComplete_ = std::make_unique<TFrmComplete>(*this, &pnlwork);
      pgComplete_->Show();
      break;
    case pgSubmitNo:
      if (!questionHost_) questionHost_ = std::make_unique<MainQuestionHost>(*this);
      if (!pgSubmit_) pgSubmit_ = std::make_unique<TFrmSubmit>(*questionHost_, &pnlwork, this);
      pgSubmit_->Show();
      break;
    case pgSubmittedNo:
      // The page shows the address of the last of My questions, the topic just posted.
      if (!questionHost_) questionHost_ = std::make_unique<MainQuestionHost>(*this);
      if (!pgSubmitted_) pgSubmitted_ = std::make_unique<TFrmSubmitted>(*questionHost_, &pnlwork, this);
      pgSubmitted_->Show();
      break;
    default:
      break;
  }
  pnlwork.Invalidate();
}

int TFrmOMKMain::ShowMsgBox(const std::wstring& text, const std::wstring& caption, int buttons, int icon) {
  return msgdlg.Show(text, caption, buttons, icon, Handle());
}

void TFrmOMKMain::SeekAnswers(const std::wstring&) {
  if (IsRegularFile(AidmatePath)) {
    ShellExecuteW(nullptr, L"open", AidmatePath.c_str(), (Servers.assist_site + L"new-topic").c_str(), nullptr,
                  SW_SHOWNORMAL);
    return;
  }
  SwitchPage(pgSubmitNo);
}

void TFrmOMKMain::StartCapture() {
  if (!IsWindowEnabled(Handle()) || (capture_ && capture_->Showing())) return;
  if (VisiblePage() != pgSubmitNo) {
    // The hot key works from every page, but never takes the fix page away.
    if (VisiblePage() == pgFixNo) return;
    SwitchPage(pgSubmitNo);
  }
  if (!pgSubmit_) return;
  if (!capture_) capture_ = std::make_unique<TFrmCatch>(QuestionFormCatch(*pgSubmit_, [this] { CaptureEnded(); }));
  capture_->Settings().Title =
      Translate(L"Translation", L"FrmCatch.caption",
                L"Screen capture: drag a rectangle over the part of the screen you want, or move with the arrow keys "
                L"and press Enter at two corners. Esc cancels.");
  Hide();
  if (!capture_->Show()) CaptureEnded();
}

void TFrmOMKMain::CaptureEnded() {
  Show();
  SetForegroundWindow(Handle());
}

void TFrmOMKMain::ShowQuestionList() {
  if (!Questions) return;
  if (!questionHost_) questionHost_ = std::make_unique<MainQuestionHost>(*this);
  TFrmTip window(*questionHost_, *Questions, Config.user_token);
  window.OnShown = OnQuestionListShown;
  window.Execute();
}

void TFrmOMKMain::ConfirmAndFix() {
  if (!fixHelper_ || !CurrentIssue) return;
  switch (CurrentIssue->FixType) {
    case itIESlow:
    case itNODefBrowser:
    case itICONError:
    case itTaskMgrDisabled:
    case itRenewPC: {
      std::wstring text = Translate(L"PCIssues", CurrentIssue->TranConfirm, CurrentIssue->DefConfirm) + L" " +
                          Translate(L"Message", L"ConfirmRepair", L"Are you sure you want to process the repair?");
      if (ShowMsgBox(text, Translate(L"Translation", L"Confirm", L"Confirm"), mbYesNo, miQuestion) != mrYes) return;
      break;
    }
    case itSpeedSlow:
    case itBootSlow: {
      std::wstring folder = SweepsuiteFolderQuery ? SweepsuiteFolderQuery() : std::wstring();
      if (!folder.empty()) break;
      std::wstring text = Translate(L"Message", L"InstallSweepsuite",
                                    L"We are sorry, but since Orvel Sweepsuite is not found installed in your PC, the "
                                    L"repair cannot be processed. Do you want to install Orvel Sweepsuite now?");
      if (ShowMsgBox(text, Translate(L"Translation", L"Confirm", L"Confirm"), mbYesNo, miQuestion) == mrYes)
        OpenAddress(Handle(), Servers.web_site + L"/download.html");
      return;
    }
    case itLowerMem:
      MemoryFreedKB = AvailableMemoryKB();
      break;
    default:
      break;
  }
  if (CurrentIssue->FixType == itRenewPC) {
    // The repair starts whether or not a point could be made, unless the
    // user chose not to repair without one.
    MainRestorePointUi ui(*this);
    if (CreateRestorePointBeforeRepair(ui) == RestorePointOutcome::Cancelled) return;
  }
  CurrentIssue->StartFix();
}

void TFrmOMKMain::FixStarted(TFixObject*) {
  FixStartTick = GetTickCount64();
  restartPending_ = false;
  SwitchPage(pgFixNo);
}

void TFrmOMKMain::FixFinished(TFixObject* sender) {
  SetForegroundWindow(Handle());
  if (!sender) return;
  const uint64_t elapsed = GetTickCount64() - FixStartTick;
  if (elapsed < 3000) {
    FinishedIssue = sender;
    tmrdelay.SetInterval(static_cast<UINT>(3000 - elapsed));
    tmrdelay.SetEnabled(true);
    return;
  }
  HandleFinish(sender, false);
}

void TFrmOMKMain::tmrdelayTimer() {
  tmrdelay.SetEnabled(false);
  TFixObject* issue = FinishedIssue;
  FinishedIssue = nullptr;
  if (!issue) {
    MessageBoxW(Handle(), L"The finished repair was lost.", L"Orvel Mendkit", MB_OK | MB_ICONERROR);
    return;
  }
  HandleFinish(issue, true);
}

void TFrmOMKMain::HandleFinish(TFixObject* issue, bool fromTimer) {
  LastJournal = issue->LastJournal;
  if (issue->ChangedNothing) {
    // Nothing was changed, so there is nothing a restart would complete.
    std::wstring text = Translate(L"Message", L"NothingChanged",
                                  L"This repair found nothing to change on this version of Windows.");
    if (SystemNotice)
      SystemNotice(Handle(), text, L"Orvel Mendkit");
    else
      MessageBoxW(Handle(), text.c_str(), L"Orvel Mendkit", MB_OK | MB_ICONINFORMATION);
    SwitchPage(pgAskNo);
    return;
  }
  if (issue->NeedReboot) {
    // This run's task takes the place of an earlier one, which tmrtask must
    // no longer remove.
    tmrtask.SetEnabled(false);
    askTaskRemoved_ = true;
    CreateAskTask(ExecutablePath(), L"-ask");
    std::wstring text = Translate(L"Message", L"NeedReboot",
                                  L"To take the changes effect, you should to reboot your PC. Do you want to reboot "
                                  L"your PC now?");
    std::wstring caption = Translate(L"Translation", L"confirm", L"confirm");
    int answer = SystemQuestion ? SystemQuestion(Handle(), text, caption)
                                : MessageBoxW(Handle(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
      bool restarting = Restart ? Restart() : RestartWindows();
      if (!restarting) {
        LogDiagnostic(L"restart after a repair", L"Windows refused to restart");
        SwitchPage(pgAskNo);
        return;
      }
      restartPending_ = true;
      // From the timer the program ends now (Windows would end it
      // otherwise): what the user changed and posted this run is saved
      // first, in case Windows is quicker than the message loop.
      if (fromTimer) {
        SaveState();
        PostQuitMessage(0);
      }
      return;
    }
    SwitchPage(pgAskNo);
    return;
  }
  if (issue->FixType == itLowerMem) {
    int64_t gained = AvailableMemoryKB() - MemoryFreedKB;
    MemoryFreedKB = gained < 0 ? 0 : gained;
  }
  SwitchPage(pgAskNo);
}

void TFrmOMKMain::StartAssistQuery() {
  if (Config.user_token.empty()) return;
  auto* query = new TGetAssist(Servers.assist_interface, Config.user_token);
  std::weak_ptr<TFrmOMKMain*> window = self_;
  query->OnTerminate = [window, query] {
    std::shared_ptr<TFrmOMKMain*> self = window.lock();
    if (self && *self) (*self)->AssistReplyArrived(query->Reply());
  };
  assistQueryRunning_ = query->Start();
  if (!assistQueryRunning_) delete query;
}

void TFrmOMKMain::AssistReplyArrived(const std::wstring& reply) {
  assistQueryRunning_ = false;
  if (!Questions) return;
  if (!reply.empty()) Questions->ApplyAssistMessages(reply);
  if (Questions->AnswersWaiting()) LightTipButton();
}

void TFrmOMKMain::TakePendingReplies() {
  // Only news lights the button again: once clicked, it stays dark for replies already taken.
  if (Questions && Questions->TakePendingReplies(DataFolder)) LightTipButton();
}

void TFrmOMKMain::LightTipButton() {
  AnswersWaiting = true;
  SetTipCaptionColor(kTipAnswersWaiting);
  TmrAnswer.SetEnabled(true);
  DescribeTipButton();
}

void TFrmOMKMain::DescribeTipButton() {
  // The colour and the envelope's movement say it on screen; this says it to screen readers.
  btntip.SetAccessibleDescription(
      TmrAnswer.Enabled() ? Translate(L"Message", L"RepliesWaiting", L"A reply to your question is waiting.") : L"");
}

void TFrmOMKMain::SetTipCaptionColor(COLORREF color) {
  for (TFont* f : btntip.StateFonts()) f->Color = color;
  btntip.Invalidate();
}

void TFrmOMKMain::TmrAnswerTimer() {
  // Pictures 1 to 10 of the strip in turn, once a second.
  btntip.Imgindex = btntip.Imgindex > 9 ? 1 : btntip.Imgindex + 1;
  btntip.Invalidate();
}

void TFrmOMKMain::btntipClick() {
  // The list shows what the reply-check service found since the last look.
  if (Questions) Questions->TakePendingReplies(DataFolder);
  SetTipCaptionColor(kTipNormal);
  TmrAnswer.SetEnabled(false);
  DescribeTipButton();
  btntip.Imgindex = 0;
  btntip.Invalidate();
  ShowQuestionList();
}

void TFrmOMKMain::FormShow() {
  if (FirstShow) {
    FirstShow = false;
    ShowRepairEngineError();
    tmr1.SetEnabled(true);
    // Its first tick comes once the window has painted and waits for input.
    if (!askTaskRemoved_) tmrtask.SetEnabled(true);
  }
  TranslateWindow();
}

void TFrmOMKMain::ShowRepairEngineError() {
  if (!fixHelper_ || fixHelper_->CreateError().empty()) return;
  // Without its notification window the engine has no repairs to offer: the
  // home page would be empty without a word why.
  LogDiagnostic(L"repair engine", fixHelper_->CreateError());
  const std::wstring text =
      Translate(L"Message", L"RepairsUnavailable", L"The repairs cannot be offered on this PC:") + L"\n" +
      fixHelper_->CreateError();
  if (SystemNotice)
    SystemNotice(Handle(), text, L"Orvel Mendkit");
  else
    MessageBoxW(Handle(), text.c_str(), L"Orvel Mendkit", MB_OK | MB_ICONERROR);
}

void TFrmOMKMain::tmr1Timer() {
  tmr1.SetEnabled(false);
  online_->StartTimerTick();
}

void TFrmOMKMain::lblcheckverclick() { online_->CheckUpdate(true); }

void TFrmOMKMain::lbllikeclick() { online_->ShowLikeit(); }

void TFrmOMKMain::tmrtaskTimer() {
  tmrtask.SetEnabled(false);
  if (askTaskRemoved_) return;
  askTaskRemoved_ = true;
  RemoveAskTask();
}

void TFrmOMKMain::tmrshowTimer() {
  HWND desktop = FindWindowW(L"progman", nullptr);
  if (!desktop || !IsWindowVisible(desktop)) return;
  tmrshow.SetEnabled(false);
  SwitchPage(pgAskNo);
  Show();
}

void TFrmOMKMain::imglogclick() { OpenAddress(nullptr, Servers.web_site); }

void TFrmOMKMain::AppMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  pmsys.IsShortCut(static_cast<WORD>(msg.wParam), TQuelPopupMenu::ShiftStateNow());
}

void TFrmOMKMain::FormMouseWheel() {
  if (!IsWindowVisible(Handle()) || !pgHome_ || !pgHome_->Visible()) return;
  // The home list scrolls by the wheel when it has the focus.
  if (pgHome_->lv.Handle() && GetFocus() != pgHome_->lv.Handle()) ::SetFocus(pgHome_->lv.Handle());
}

LRESULT TFrmOMKMain::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kChangeLanguageMessage) {
    if (wParam < LanguageNames.size()) ChangeLanguage(LanguageNames[wParam]);
    return 0;
  }
  if (msg == kOpenMyQuestionsMessage) {
    // Not over a window that holds this one (the list itself among them).
    if (IsWindowVisible(Handle()) && IsWindowEnabled(Handle())) btntipClick();
    return 0;
  }
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam == VK_SPACE) {
    // Alt+Space, the keyboard's way to a window's menu, opens the program's
    // menu in place of the system's window menu (whose minimizing and
    // closing the caption's buttons and Alt+F4 offer).
    ShowSystemMenu();
    return 0;
  }
  if (msg == WM_MOUSEWHEEL) FormMouseWheel();
  // The reply-check service may have found replies while the user was elsewhere.
  if (msg == WM_ACTIVATEAPP && wParam) TakePendingReplies();
  if (msg == WM_ENDSESSION && !wParam && restartPending_) {
    // The restart was cancelled (the user stopped it on Windows' screen of
    // programs that keep it from ending): the fix page would spin for ever.
    restartPending_ = false;
    if (VisiblePage() == pgFixNo) SwitchPage(pgAskNo);
    return 0;
  }
  if (msg == WM_ENDSESSION && wParam) {
    // Windows ends the process after this without destroying the window:
    // keep the settings and My questions (which the reply service reads).
    SaveState();
    return 0;
  }
  if (msg == WM_CLOSE) {
    // Closing the main window (Alt+F4, the taskbar, another program) ends the program.
    PostQuitMessage(0);
    return 0;
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
