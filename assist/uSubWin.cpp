/*
 * Builds the topic window at 750 × 600 and centres it on the main window. Its default sign-in and
 * registration flows go through the main window. The browser control is created with its events
 * wired: BeforeNavigate applies the rule ClassifyTopicNavigation returns for each address, and
 * DocumentComplete passes the loaded page and the site root to TopicDocumentCompleted. On every
 * WM_SIZE the browser is fitted to the client area below the frame's caption.
 */
#include "assist/uSubWin.h"

#include "assist/AssistFlows.h"
#include "assist/NavigationRules.h"
#include "assist/PageCalls.h"
#include "assist/uMain.h"
#include "controls/Dpi.h"
#include "controls/PageStyle.h"
#include "platform/DiagnosticLog.h"
#include "platform/win/OpenAddress.h"

namespace omk {
namespace {
constexpr int kWidth = 750, kHeight = 600;
}  // namespace

TFrmSubWeb::TFrmSubWeb(TfrmOrvelAidmateMain& main) : TForm(L"FrmSubWeb"), main_(main) {
  SetCaption(L"Orvel Assistance");
  SetClientSize(kWidth, kHeight);
  Color = kWhite;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(L"Orvel Assistance");
  Loaded();
  CenterOn(main.Handle());
  SignInFlow = [this] { TopicSignInFlow(main_, *this); };
  RegisterFlow = [this] { TopicRegisterFlow(main_, *this); };
  OpenOutside = [this](const std::wstring& url) { OpenOutsideAddress(Handle(), url); };
  Document = &browserDocument_;
  // Address must be set before the window is shown; an empty Address leaves the browser blank.
  OnShow = [this] {
    if (!Address.empty()) OpenAddress(Address);
  };
  // The control is created with an empty rectangle, and PlaceBrowser gives it its real bounds. If
  // creation fails, no events are wired.
  if (browser.Create(Handle(), RECT{})) {
    browser.OnBeforeNavigate = [this](const std::wstring& url, bool& cancel) { BeforeNavigate(url, cancel); };
    browser.OnDocumentComplete = [this](const std::wstring& url) { DocumentComplete(url); };
    browser.OnNavigateError = [](const std::wstring&, long status) {
      LogDiagnostic(L"assistance topic page", L"navigation failed with " + std::to_wstring(status));
    };
  }
  PlaceBrowser();
}

TFrmSubWeb::~TFrmSubWeb() { browser.Destroy(); }

void TFrmSubWeb::OpenAddress(const std::wstring& url) { browser.Navigate(url); }

void TFrmSubWeb::Reload() { browser.Refresh(); }

void TFrmSubWeb::BeforeNavigate(const std::wstring& url, bool& cancel) {
  const TTopicNavigation rule = ClassifyTopicNavigation(url);
  // Outside addresses are cancelled and returned from at once, so no other rule applies to them.
  if (rule.action == TTopicAction::OpenOutside) {
    cancel = true;
    if (OpenOutside) OpenOutside(url);
    return;
  }
  // Topic editing moves to the main window and closes this one. The navigation is cancelled only
  // if the action is also Register or SignIn.
  if (rule.editTopic) {
    main_.OpenAddress(url);
    Close();
  }
  if (rule.action == TTopicAction::Register) {
    cancel = true;
    if (RegisterFlow) RegisterFlow();
  } else if (rule.action == TTopicAction::SignIn) {
    cancel = true;
    if (SignInFlow) SignInFlow();
  }
}

void TFrmSubWeb::DocumentComplete(const std::wstring&) {
  if (Document) TopicDocumentCompleted(*Document, main_.Setup().Site);
}

// The browser is inset by one scaled pixel on the left, right and bottom, and its top is moved
// down by the frame's caption height scaled to the window's dpi.
void TFrmSubWeb::PlaceBrowser() {
  if (!Handle()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  const int dpi = FormDpi();
  const int border = ScaleToDpi(1, dpi);
  RECT area{client.left + border, client.top + ScaleToDpi(fxfrm1.CaptionHeight, dpi), client.right - border,
            client.bottom - border};
  // In a window shorter than the caption, the bottom is clamped to the top, which gives zero
  // height instead of a negative one.
  if (area.bottom < area.top) area.bottom = area.top;
  browser.SetBounds(area);
}

LRESULT TFrmSubWeb::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The form's own size handling runs first, and then the browser is fitted to the new client
  // area.
  if (msg == WM_SIZE) {
    const LRESULT result = TForm::HandleMessage(msg, wParam, lParam);
    PlaceBrowser();
    return result;
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
