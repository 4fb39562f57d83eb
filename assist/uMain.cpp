/*
 * The client's main window. It loads the token from assist.ini in the program folder and hosts a
 * browser that opens the site's start page on the first showing; when the client was started with
 * arguments, the first of them is opened with the token once that navigation completes. Each
 * navigation is classified: it proceeds, is reopened with the token, clears the token, or turns
 * into a flow held in a replaceable member. A timer checks for messages while a token is held and
 * is paused while a check runs. The token is written back when the window is destroyed, or in the
 * destructor if that never happened.
 */
#include "assist/uMain.h"

#include "assist/AssistAddresses.h"
#include "assist/AssistFlows.h"
#include "assist/AssistReplies.h"
#include "assist/BrowserEmulation.h"
#include "assist/NavigationRules.h"
#include "assist/RunOnce.h"
#include "assist/TPostCheckThread.h"
#include "assist/TokenFile.h"
#include "assist/uSubWin.h"
#include "controls/Dpi.h"
#include "controls/PageStyle.h"
#include "forum/CatchSettings.h"
#include "forum/UCatch.h"
#include "platform/DiagnosticLog.h"

namespace omk {
namespace {
constexpr int kWidth = 900, kHeight = 592;
// The first tick comes one second after the first showing; PollTick then raises the interval to
// 30000 ms.
constexpr UINT kFirstPollMs = 1000, kPollMs = 30000;
}  // namespace

TfrmOrvelAidmateMain::TfrmOrvelAidmateMain(TAidmateSetup setup)
    : TForm(L"frmOrvelAidmateMain", nullptr, nullptr, true, kWindowClass), setup_(std::move(setup)) {
  assistFile_ = setup_.ProgramFolder + L"assist.ini";
  token_ = LoadUserToken(assistFile_);
  // Without the rights to write it the browser keeps its default mode.
  WriteBrowserEmulation(setup_.ExeName, InstalledExplorerMajorVersion());

  SetCaption(L"Mutual Assistance");
  SetClientSize(kWidth, kHeight);
  Color = kWhite;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(L"Orvel Assistance");
  fxfrm1.ShowMinimizeButton = true;
  // Clicking the frame's close button destroys the window just as WM_CLOSE does.
  fxfrm1.OnCloseClick = [this] { DestroyHandle(); };
  Loaded();
  CenterOnScreen();

  tmrPoll.OnTimer = [this] { PollTick(); };
  // The flows are members, so that tests and the topic window can replace them.
  SignInFlow = [this] { MainSignInFlow(*this); };
  RegisterFlow = [this] { MainRegisterFlow(*this); };
  ScreenshotFlow = [this] { CaptureScreen(); };
  TopicFlow = [this](const std::wstring& url) { ShowTopic(url); };
  // By default the page calls go to the browser's own document.
  Document = &browserDocument_;
  OnShow = [this] { FirstShow(); };

  browser.OnBeforeNavigate = [this](const std::wstring& url, bool& cancel) { BeforeNavigate(url, cancel); };
  browser.OnNavigateComplete = [this](const std::wstring& url) { NavigateComplete(url); };
  browser.OnDocumentComplete = [this](const std::wstring& url) { DocumentComplete(url); };
  browser.OnNavigateError = [](const std::wstring&, long status) {
    LogDiagnostic(L"assistance page", L"navigation failed with " + std::to_wstring(status));
  };
}

bool TfrmOrvelAidmateMain::CreateBrowser() {
  if (browser.Created()) return true;
  // The control needs the window as its parent; without a handle, creation waits, and false tells
  // the caller not to navigate. It starts with an empty rectangle, and PlaceBrowser sizes it.
  if (!Handle() || !browser.Create(Handle(), RECT{})) return false;
  PlaceBrowser();
  return true;
}

TfrmOrvelAidmateMain::~TfrmOrvelAidmateMain() {
  tmrPoll.SetEnabled(false);
  browser.Destroy();
  // When WM_DESTROY never ran, the token is saved here instead, so it is written exactly once.
  if (!tokenSaved_) SaveUserToken(assistFile_, token_);
}

void TfrmOrvelAidmateMain::FirstShow() {
  // OnShow may run on every showing; only the first creates the browser and loads pages.
  if (shownOnce_) return;
  shownOnce_ = true;
  BringToForeground(Handle());
  // The window has painted its frame (Show updates it before this call).
  CreateBrowser();
  // pending_ makes NavigateComplete open the command-line address once the start page's first
  // navigation completes.
  pending_ = !setup_.Arguments.empty();
  OpenAddress(StartPageAddress(setup_.Site));
  // The first message check a second after the first showing, then every 30 s.
  tmrPoll.SetInterval(kFirstPollMs);
  tmrPoll.SetEnabled(true);
}

void TfrmOrvelAidmateMain::OpenAddress(const std::wstring& url) {
  // An address asked for before the first showing brings the control.
  if (CreateBrowser()) browser.Navigate(url);
}

void TfrmOrvelAidmateMain::PlaceBrowser() {
  if (!Handle()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  const int dpi = FormDpi();
  // The browser sits below the caption, inset by a border of one pixel at 96 dpi that is scaled
  // with the window's dpi.
  const int border = ScaleToDpi(1, dpi);
  RECT area{client.left + border, client.top + ScaleToDpi(fxfrm1.CaptionHeight, dpi), client.right - border,
            client.bottom - border};
  // A window shorter than the caption would give a negative height, so the height is held at zero.
  if (area.bottom < area.top) area.bottom = area.top;
  browser.SetBounds(area);
}

void TfrmOrvelAidmateMain::BeforeNavigate(const std::wstring& url, bool& cancel) {
  // The classification is told whether a token is held, so that an address is reopened with the
  // token only when there is one.
  switch (ClassifyMainNavigation(url, setup_.InterfaceHost, !token_.empty())) {
    case TMainNavigation::ReopenWithToken:
      cancel = true;
      OpenAddress(WithRootToken(url, token_));
      break;
    case TMainNavigation::Screenshot:
      cancel = true;
      if (ScreenshotFlow) ScreenshotFlow();
      break;
    case TMainNavigation::SignOut:
      // Signing out lets the navigation go on and clears the token, so later navigations and ticks
      // go without it.
      token_.clear();
      break;
    case TMainNavigation::Register:
      cancel = true;
      if (RegisterFlow) RegisterFlow();
      break;
    case TMainNavigation::SignIn:
      cancel = true;
      if (SignInFlow) SignInFlow();
      break;
    case TMainNavigation::Topic:
      cancel = true;
      if (TopicFlow) TopicFlow(url);
      break;
    case TMainNavigation::Proceed:
      break;
  }
}

void TfrmOrvelAidmateMain::NavigateComplete(const std::wstring&) {
  // Only the first completed navigation after the first showing opens the command-line address.
  if (!pending_) return;
  pending_ = false;
  OpenAddress(WithCommandLineToken(setup_.Arguments.front(), token_));
}

void TfrmOrvelAidmateMain::DocumentComplete(const std::wstring& url) {
  if (Document) MainDocumentCompleted(*Document, url, setup_.Site, pageTold_);
}

void TfrmOrvelAidmateMain::NotifyPage() {
  if (Document) omk::NotifyPage(*Document, setup_.Site, token_, pageTold_);
}

void TfrmOrvelAidmateMain::PollTick() {
  // Without a token a tick starts no check; it only adjusts the interval.
  if (!token_.empty()) StartMessageCheck();
  // For example, the first tick at 1000 ms sets 30000 ms, and later ticks leave it as it is.
  if (tmrPoll.Interval() < kPollMs) tmrPoll.SetInterval(kPollMs);
}

void TfrmOrvelAidmateMain::StartMessageCheck() {
  // The timer stays off while a check runs, so no second check starts; MessageReplyArrived turns
  // it back on.
  tmrPoll.SetEnabled(false);
  auto* check = new assist::TPostCheckThread(setup_.Site, token_);
  check->OnTerminate = [this, check] { MessageReplyArrived(check->Reply()); };
  // If the thread cannot start, it is freed here and polling resumes.
  if (!check->Start()) {
    delete check;
    tmrPoll.SetEnabled(true);
  }
}

void TfrmOrvelAidmateMain::MessageReplyArrived(const std::wstring& reply) {
  tmrPoll.SetEnabled(true);
  switch (ReadClientMessageReply(reply)) {
    case TMessageOutcome::TokenExpired:
      // After expiry the timer keeps running, but PollTick starts no more checks until a new token
      // comes.
      token_.clear();
      break;
    case TMessageOutcome::NewMessages:
      // New messages are shown by reloading the current page.
      browser.Refresh();
      break;
    default:
      break;
  }
}

void TfrmOrvelAidmateMain::CaptureScreen() {
  // The capture window is created once and reused; each capture ends by calling CaptureEnded.
  if (!capture_) capture_ = std::make_unique<TFrmCatch>(SavePictureCatch([this] { CaptureEnded(); }));
  // The main window is hidden for the capture and brought back by CaptureEnded.
  ShowWindow(Handle(), SW_HIDE);
  // If the capture window cannot be shown, the main window comes back at once.
  if (!capture_->Show()) CaptureEnded();
}

void TfrmOrvelAidmateMain::CaptureEnded() { BringToForeground(Handle()); }

void TfrmOrvelAidmateMain::ShowTopic(const std::wstring& url) {
  // The topic window lives only for its modal loop, which ShowModal runs before returning.
  TFrmSubWeb topic(*this);
  topic.Address = url;
  topic.ShowModal(Handle());
}

LRESULT TfrmOrvelAidmateMain::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE: {
      // The base class handles the size change first, so PlaceBrowser reads the new client area.
      const LRESULT result = TForm::HandleMessage(msg, wParam, lParam);
      PlaceBrowser();
      return result;
    }
    case WM_CLOSE:
      // Closing the window ends the client.
      DestroyHandle();
      return 0;
    case WM_DESTROY:
      // The token goes back to assist.ini, empty or not, then the program ends.
      tmrPoll.SetEnabled(false);
      SaveUserToken(assistFile_, token_);
      // The flag keeps the destructor from writing the file a second time.
      tokenSaved_ = true;
      if (OnDestroyed) OnDestroyed();
      // No return here, so the base class still sees WM_DESTROY.
      break;
    default:
      break;
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
