/*
 * Lays out and runs the reply notice window: the constructor places the icon, three labels and two
 * buttons and wires the close button, Esc, the slide-up notice's fade and the two seams.
 * ShowNotice stores the notice, translates the texts through TranslateWindow and ShowTexts, which
 * also set the window text and View's visibility from AddressToOpen, then starts the slide-up
 * notice and raises an accessibility alert. View, My questions, the close button, Esc and WM_CLOSE
 * all go through Dismiss; Dismiss and the fade both end in Gone, which runs OnGone at most once. A
 * later start's position arrives as WM_COPYDATA and goes to OnPosition while the notice has not
 * gone.
 */
#include "shell/tipflare/uTipflare.h"

#include <oleacc.h>
#include <shellapi.h>

#include "controls/PageStyle.h"
#include "forum/MyQuestions.h"
#include "platform/win/OpenAddress.h"
#include "platform/win/ServerSettingsFile.h"
#include "shell/StartupDecision.h"
#include "shell/main/ProgramIcon.h"
#include "shell/tipflare/MyQuestionsRequest.h"
#include "shell/win/Language.h"
#include "shell/win/Startup.h"
#include "shell/win/TranslateForm.h"

namespace omk {

const wchar_t kTipflareClass[] = L"TFrmTipflare";

namespace {

constexpr int kWidth = 330, kHeight = 146;
constexpr COLORREF kTitleColor = RGB(34, 89, 133);
constexpr COLORREF kMoreColor = RGB(85, 85, 85);

// The text with "%d" replaced by count.
std::wstring WithCount(std::wstring text, int count) {
  // Only the first "%d" is replaced, and a text without one comes back unchanged: "and %d more"
  // with 2 gives "and 2 more".
  const size_t at = text.find(L"%d");
  if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(count));
  return text;
}

bool ShellStart(const std::wstring& file, const std::wstring& parameters) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // NOASYNC makes the call finish before returning and FLAG_NO_UI keeps the shell from showing
  // error dialogs; the result only tells whether the call succeeded.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

}  // namespace

TFrmTipflare::TFrmTipflare(std::wstring programFolder, std::wstring token)
    : TForm(L"FrmTipflare", nullptr, nullptr, true, kTipflareClass),
      programFolder_(std::move(programFolder)),
      token_(std::move(token)) {
  SetClientSize(kWidth, kHeight);
  Color = kWhite;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.CaptionHeight = 26;
  fxfrm1.Logo = ProgramIconPicture(16);
  fxfrm1.Logo2x = ProgramIconPicture(32);
  fxfrm1.OnCloseClick = [this] { Dismiss(); };
  SetCaption(kApplicationTitle);

  imgicon.SetBounds(14, 40, 32, 32);
  imgicon.SetPicture(ProgramIconPicture(32), ProgramIconPicture(64));
  lblheading.SetBounds(56, 34, 262, 22);
  StyleHeading(lblheading, kDarkText);
  lblheading.Font.Size = 9;  // the language's size plus its tag of 1
  lblheading.Tag = 1;
  lblheading.ShowAccelChar = false;
  lblheading.SetCaption(L"New replies to your question");
  lbltitle.SetBounds(56, 56, 262, 20);
  lbltitle.SetTransparent(true);
  lbltitle.ShowAccelChar = false;
  lbltitle.Font.Color = kTitleColor;
  StylePlainText(lbltitle);
  lblmore.SetBounds(56, 76, 262, 18);
  lblmore.SetTransparent(true);
  lblmore.ShowAccelChar = false;
  lblmore.Font.Color = kMoreColor;
  StylePlainText(lblmore);

  btnview.SetBounds(56, 102, 110, 30);
  StyleButton(btnview, TButtonKind::Primary, L"View");
  // Lets Enter press View.
  btnview.Default = true;
  btnview.OnClick = [this] { btnviewClick(); };
  btnlist.SetBounds(174, 102, 144, 30);
  StyleButton(btnlist, TButtonKind::Secondary, L"My questions");
  btnlist.OnClick = [this] { btnlistClick(); };

  OnKeyDown = [this](WPARAM key, bool& handled) {
    if (key != VK_ESCAPE) return;
    handled = true;
    Dismiss();
  };
  // View takes the focus when a click activates the window.
  ActiveControl = &btnview;
  notice.OnFaded = [this] { Gone(); };
  StartProgram = ShellStart;
  // By default the process's message loop ends when the notice goes.
  OnGone = [] { PostQuitMessage(0); };
  Loaded();
}

void TFrmTipflare::TranslateWindow() {
  TranslateFormOptions options;
  options.label_hints = false;
  const TFont face = TranslateForm(*this, L"FrmTipflare", options);
  fxfrm1.CaptionFont.Name = face.Name;
  fxfrm1.CaptionFont.Charset = face.Charset;
  // The caption font is one point larger than the form's translated face.
  fxfrm1.CaptionFont.Size = face.Size + 1;
  fxfrm1.HintClose = Translate(L"GUI", L"ButtonClose", L"Close");
  lblheading.SetCaption(Translate(L"Message", L"NewReplies", L"New replies to your question"));
  // Must follow the heading change, because NoticeText reads the heading's caption.
  ShowTexts();
}

void TFrmTipflare::ShowTexts() {
  lbltitle.SetCaption(notice_.question.Title);
  lblmore.SetCaption(notice_.more > 0 ? WithCount(Translate(L"Message", L"MoreReplies", L"and %d more"), notice_.more)
                                      : std::wstring());
  // Shown only where there is an address to open.
  btnview.SetVisible(!AddressToOpen().empty());
  // Without a handle the window text is skipped; AccessibleSelf computes NoticeText itself and
  // does not need it.
  if (Handle()) SetWindowTextW(Handle(), NoticeText().c_str());
  Invalidate();
}

std::wstring TFrmTipflare::NoticeText() const {
  std::wstring text = lblheading.Caption() + L": " + notice_.question.Title;
  if (!lblmore.Caption().empty()) text += L", " + lblmore.Caption();
  return text;
}

void TFrmTipflare::ShowNotice(const ReplyNotice& notice) {
  notice_ = notice;
  // Translating on each notice picks up the current language and refreshes every text from the new
  // notice.
  TranslateWindow();
  // this-> names the slide-up member, which the parameter of the same name hides.
  this->notice.Start();
  // Screen readers announce it, though it does not take the focus.
  NotifyWinEvent(EVENT_SYSTEM_ALERT, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

TWinControl::AccessibleInfo TFrmTipflare::AccessibleSelf() const {
  AccessibleInfo info = TForm::AccessibleSelf();
  info.name = NoticeText();
  info.role = ROLE_SYSTEM_ALERT;
  return info;
}

std::wstring TFrmTipflare::AddressToOpen() const {
  // The rules of My questions: only http and https, the token only for the assistance entry.
  const ServerSettings servers = LoadServerSettings(programFolder_);
  MyQuestions questions(ForumConstantsFrom(servers), servers.assist_site);
  return questions.AddressToOpen(notice_.question, token_);
}

void TFrmTipflare::btnviewClick() {
  const std::wstring address = AddressToOpen();
  // An address refused by the My questions rules leaves the notice showing, as Enter on a hidden
  // View does.
  if (address.empty()) return;
  OpenAddress(Handle(), address);
  Dismiss();
}

void TFrmTipflare::btnlistClick() {
  // The main program comes to the front: a running one is raised by the new start.
  AllowSetForegroundWindow(ASFW_ANY);
  // Taken before the start, so it describes whether a main window ran before this click.
  const bool running = MainWindowRuns();
  if (StartProgram && StartProgram(programFolder_ + L"OrvelMendkit.exe", kMyQuestionsSwitch))
    askMainWindowLater_ = !running;
  Dismiss();
}

void TFrmTipflare::Dismiss() {
  // The slide-up notice is stopped before hiding; Gone then reports the departure once.
  notice.Stop();
  Hide();
  Gone();
}

void TFrmTipflare::Gone() {
  // Guards against a second OnGone, for example a fade reported after a dismissal.
  if (gone_) return;
  gone_ = true;
  if (OnGone) OnGone();
}

LRESULT TFrmTipflare::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE:
      notice.MouseMoved();
      break;
    case WM_MOUSELEAVE:
      notice.MouseLeft();
      break;
    case WM_CLOSE:  // Alt+F4 and the taskbar's close, as the close button
      Dismiss();
      return 0;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // Only the position kind with 1 to 9 whole UTF-16 characters is taken; at most 9 digits keep
      // the value below 10^9, well inside long long.
      if (!data || data->dwData != kTipflarePositionData || !data->lpData || data->cbData == 0 ||
          data->cbData > 9 * sizeof(wchar_t) || data->cbData % sizeof(wchar_t) != 0)
        return FALSE;
      const std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      long long position = 0;
      for (wchar_t c : text) {
        // Any character that is not a digit, a sign or space included, refuses the whole text.
        if (c < L'0' || c > L'9') return FALSE;
        position = position * 10 + (c - L'0');
      }
      // A notice on its way out leaves the next one to a new start.
      return !gone_ && OnPosition && OnPosition(position) ? TRUE : FALSE;
    }
    default:
      break;
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
