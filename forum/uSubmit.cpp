#include "forum/uSubmit.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "controls/PageStyle.h"
#include "controls/Canvas32.h"
#include "controls/Picture.h"
#include "controls/Skin.h"
#include "forum/ForumReplies.h"
#include "forum/QuestionHost.h"
#include "forum/SubmitChecks.h"
#include "forum/SystemReport.h"
#include "forum/TPostThread.h"
#include "forum/TUploadThread.h"
#include "forum/WinSystemQueries.h"
#include "forum/uNotice.h"
#include "forum/uRePass.h"
#include "platform/DiagnosticLog.h"
#include "platform/Json.h"
#include "platform/RandomLetters.h"
#include "platform/TextCase.h"
#include "platform/win/FileMd5.h"
#include "platform/win/FileSystem.h"

namespace omk {

namespace {

constexpr COLORREF kDeleteRed = RGB(220, 30, 30);
constexpr wchar_t kPictureFilter[] = L"*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.wmf;*.emf";

void StyleLabel(TQuelLabel& label) {
  label.SetTransparent(true);
  label.Font.Color = kDarkText;
  StylePlainText(label);
}

// The open-picture dialog: the types the program can load.
std::wstring ChooseWithDialog(HWND owner, const std::wstring& title) {
  std::vector<wchar_t> file(32768, L'\0');
  std::wstring filter = std::wstring(kPictureFilter) + L'\0' + kPictureFilter + L'\0' + L'\0';
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetOpenFileNameW(&ofn)) return {};
  return file.data();
}

std::wstring FileNameOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

Bitmap32 LoadAnyPicture(const std::wstring& path) {
  const std::wstring name = FoldCase(FileNameOf(path));
  auto endsWith = [&name](const wchar_t* ext) {
    const size_t n = wcslen(ext);
    return name.size() >= n && name.compare(name.size() - n, n, ext) == 0;
  };
  if (endsWith(L".wmf") || endsWith(L".emf")) return LoadMetafile(path);
  return LoadPicture(path);
}

}  // namespace

// --- Preview ---

TShotPreview::TShotPreview(TWinControl* parent, std::wstring name, const TFrmSubmit& page)
    : TQuelUIGraphicControl(parent, std::move(name)), page_(page) {}

std::wstring TShotPreview::AccessibleName() const {
  if (page_.Screenshot.Empty()) return page_.lblshot.Caption();
  return page_.DisplayName + L" W:" + std::to_wstring(page_.Screenshot.Width()) + L"X H:" +
         std::to_wstring(page_.Screenshot.Height());
}

void TShotPreview::PaintContent(TCanvas32& buffer) {
  Bitmap32& px = buffer.Pixels();
  const int w = buffer.Width(), h = buffer.Height();
  px.FillRect({0, 0, w, h}, ArgbOf(255, 255, 255, 255));
  const uint32_t border = ArgbOf(255, 200, 204, 210);
  px.FillRect({0, 0, w, 1}, border);
  px.FillRect({0, h - 1, w, h}, border);
  px.FillRect({0, 0, 1, h}, border);
  px.FillRect({w - 1, 0, w, h}, border);
  thumb_ = {};
  const Bitmap32& shot = page_.Screenshot;
  if (shot.Empty()) return;
  // The thumbnail: as wide as the picture up to 64 pixels, the area's height less 2 above and below.
  const int thumbWidth = Scale(shot.Width() < 65 ? shot.Width() : 64);
  thumb_ = {Scale(4), Scale(2), Scale(4) + thumbWidth, h - Scale(2)};
  px.DrawStretched(shot, {thumb_.left, thumb_.top, thumb_.right, thumb_.bottom});
  // The name and the size beside it, clear of the Delete link at the right.
  const int dpi = Dpi();
  HFONT font = page_.Font.Handle(dpi);
  const RECT link = page_.lbldelete.PixelBounds();
  const RECT self = PixelBounds();
  const int textRight = std::max<int>(thumb_.right + Scale(10), link.left - self.left - Scale(10));
  const UINT flags = DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  buffer.DrawText(page_.DisplayName, {thumb_.right + Scale(10), Scale(2), textRight, h}, font, RGB(0, 0, 0), flags);
  const std::wstring size =
      L"W:" + std::to_wstring(shot.Width()) + L"X H:" + std::to_wstring(shot.Height());
  buffer.DrawText(size, {thumb_.right + Scale(10), Scale(22), textRight, h}, font, RGB(0, 0, 0), flags);
}

// --- Page ---

TFrmSubmit::TFrmSubmit(TQuestionHost& host, TWinControl* parentPanel, TComponent* owner)
    : TForm(L"FrmSubmit", parentPanel, owner), host_(host) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  for (TQuelLabel* l : {&lblhint, &lbldesc, &lbluser, &lblemail, &lbltitle, &lblshot, &lblsubmit}) StyleLabel(*l);
  lblhint.SetBounds(24, 10, 820, 26);
  StyleHeading(lblhint, kGreenText);
  lblhint.SetCaption(L"Submit your problem to our officaial tech form to seek help");

  // The description at the left, first in the tab order.
  lbldesc.SetBounds(24, 44, 548, 18);
  lbldesc.SetCaption(L"Descrption of problem");
  lbldesc.FocusControl = &mmo1;  // names the box for screen readers
  mmo1.SetBounds(24, 62, 548, 176);
  mmo1.OnChange = [this] {
    if (!resetting_) DuplicateGuard = false;
  };

  // The account and the title at the right.
  lbluser.SetBounds(590, 44, 255, 18);
  lbluser.SetCaption(L"User Name:");
  lbluser.FocusControl = &edtuser;  // names the box for screen readers
  edtuser.SetBounds(590, 62, 255, 24);
  lblemail.SetBounds(590, 94, 255, 18);
  lblemail.SetCaption(L"Email:");
  lblemail.FocusControl = &edtemail;  // names the box for screen readers
  edtemail.SetBounds(590, 112, 255, 24);
  lbltitle.SetBounds(590, 144, 255, 18);
  lbltitle.SetCaption(L"Title of problem:");
  lbltitle.FocusControl = &edttitle;  // names the box for screen readers
  edttitle.SetBounds(590, 162, 255, 24);
  lblsubmit.SetBounds(590, 196, 255, 140);
  lblsubmit.SetWordBreak(true);
  lblsubmit.Font.Color = RGB(120, 120, 120);
  lblsubmit.SetFontOver(lblsubmit.Font);
  lblsubmit.SetFontDown(lblsubmit.Font);
  lblsubmit.SetCaption(
      L"PS: Please describe your problem in detail and better with screenshots. Meanwhile, please allow the program "
      L"to send the basic info about your computer (including Windows edition, Installed memory, disk space, "
      L"Processor, system drive) to us to help with finding solutions to your problem in a more timely manner.");

  // The screenshot under the description.
  lblshot.SetBounds(24, 248, 340, 18);
  lblshot.SetCaption(L"Problem ScreenShot");
  imgshot.SetBounds(24, 268, 340, 46);
  lbldelete.SetTransparent(true);
  lbldelete.Font.Color = kDeleteRed;
  TFont over = lbldelete.Font;
  over.Style |= fsUnderline;
  lbldelete.SetFontOver(over);
  lbldelete.SetFontDown(over);
  lbldelete.Cursor = IDC_HAND;
  lbldelete.SetCaption(L"Delete");
  lbldelete.SetVisible(false);
  lbldelete.OnClick = [this] { lbldeleteClick(); };
  // The two buttons one above the other beside the preview, wide enough for
  // their captions in every language.
  btnselect.SetBounds(372, 266, 200, 30);
  // Alone, it stands level with the preview.
  if (!host_.CanCapture()) btnselect.SetBounds(372, 276, 200, 30);
  StyleButton(btnselect, TButtonKind::Secondary, L"Select image");
  btnselect.OnClick = [this] { btnselectClick(); };
  btncatch.SetBounds(372, 300, 200, 30);
  StyleButton(btncatch, TButtonKind::Secondary, L"Screenshot");
  btncatch.SetHint(L"Ctrl+Alt+A");
  btncatch.SetShowHint(true);
  btncatch.OnClick = [this] { btncatchClick(); };
  // The capture is there only in a program that has the capture window.
  btncatch.SetVisible(host_.CanCapture());

  cksysinfo.SetBounds(24, 348, 821, 22);
  cksysinfo.SetCaption(L"Allow the auto sending of my computer basic information.");
  cksysinfo.SetHint(
      L"basic info about your computer, including Windows edition, Installed memory, disk space, Processor, system "
      L"drive");
  cksysinfo.SetShowHint(true);
  cksysinfo.SetChecked(true);

  pnlbottom.SetBounds(0, 404, 869, 54);
  pnlbottom.Picture = LoadSkin(L"BOTTOM_BAR");
  btnback.SetBounds(16, 13, 140, 34);
  StyleButton(btnback, TButtonKind::Primary, L"Back");
  btnback.OnClick = [this] { btnbackClick(); };
  btnsubmit.SetBounds(697, 11, 160, 34);
  StyleButton(btnsubmit, TButtonKind::Primary, L"Submit Question");
  btnsubmit.OnClick = [this] { btnsubmitClick(); };

  tmrtimeout.OnTimer = [this] { tmrtimeoutTimer(); };
  OnShow = [this] { PageShow(); };
  Loaded();

  // Creation: the global hot key runs the Screenshot button from any program
  // for the life of the page. A key another program holds is simply not ours.
  if (host_.CanCapture())
    hotKey_ = RegisterHotKey(Handle(), kCaptureHotKeyId, MOD_CONTROL | MOD_ALT, 'A') != FALSE;
}

TFrmSubmit::~TFrmSubmit() {
  *self_ = nullptr;
  if (hotKey_) UnregisterHotKey(Handle(), kCaptureHotKeyId);
  whint1.Hide();
}

void TFrmSubmit::Retranslate() {
  host_.TranslateWindow(*this, L"FrmSubmit", true);
  lbldelete.SetCaption(host_.Text(L"Message", L"DelImage", L"Delete"));
  PlaceDeleteLink();
}

void TFrmSubmit::PageShow() {
  edtuser.SetText(host_.SavedUserName());
  edtemail.SetText(host_.SavedEmail());
  // Emptying the boxes for a new question is no edit of the user's: the
  // duplicate guard stays.
  resetting_ = true;
  edttitle.SetText(L"");
  mmo1.SetText(L"");
  resetting_ = false;
  // The PNG copy stays on disk.
  ImagePath.clear();
  Screenshot = Bitmap32();
  Retranslate();
  imgshot.Repaint();
  mmo1.SetFocus();
}

void TFrmSubmit::PlaceDeleteLink() {
  // Right-aligned 10 pixels inside the preview, as wide as its text, centred in height.
  // Text does not grow exactly with the scale: the width in 96-DPI units is
  // the widest the text needs at any of the usual scales.
  TCanvas32 measure;
  int width = 40;
  if (measure.SetSize(1, 1)) {
    width = 0;
    for (int dpi : {96, 120, 144, 192}) {
      const int pixels = measure.TextExtent(lbldelete.Caption(), lbldelete.FontOver().Handle(dpi)).cx;
      width = std::max(width, (pixels * 96 + dpi - 1) / dpi);
    }
    width += 4;
  }
  const int height = 18;
  lbldelete.SetBounds(imgshot.Left() + imgshot.Width() - 10 - width, imgshot.Top() + (imgshot.Height() - height) / 2,
                      width, height);
  lbldelete.SetVisible(!Screenshot.Empty());
  imgshot.Repaint();
}

// --- Screenshot ---

bool TFrmSubmit::KeepScreenshot() {
  if (ImageName.empty()) return false;
  ImagePath = host_.DataFolder() + ImageName + L".png";
  if (!SavePng(Screenshot, ImagePath)) {
    LogDiagnostic(L"question form: screenshot", L"the PNG copy could not be saved");
    return false;
  }
  PlaceDeleteLink();
  return true;
}

void TFrmSubmit::SetScreenshot(const Bitmap32& region) {
  try {
    // An empty region (a click without a drag) leaves the screenshot as it is.
    if (region.Empty()) return;
    Screenshot = region;
    // The digest is that of the PNG file, written once under a passing name.
    const std::wstring passing = host_.DataFolder() + RandomLetters(8) + L".png";
    if (!SavePng(Screenshot, passing)) {
      LogDiagnostic(L"question form: screenshot", L"the picture could not be saved");
      return;
    }
    ImageName.clear();
    std::string digest = Md5FileHex(passing);
    ImageName.assign(digest.begin(), digest.end());
    ForceDeleteFile(passing);
    KeepScreenshot();
  } catch (...) {
    LogCaughtException(L"question form: screenshot");
  }
}

void TFrmSubmit::SetScreenshot(HBITMAP region) {
  BITMAP info{};
  if (!region || !GetObjectW(region, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  Bitmap32 picture(info.bmWidth, info.bmHeight);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = info.bmWidth;
  bmi.bmiHeader.biHeight = -info.bmHeight;  // top-down, as Bitmap32 keeps its rows
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, region, 0, info.bmHeight, picture.Bits(), &bmi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != info.bmHeight) return;
  picture.SetAlpha(255);  // a screen picture is opaque
  SetScreenshot(picture);
}

bool TFrmSubmit::UseImageFile(const std::wstring& path) {
  DisplayName = FileNameOf(path);
  Bitmap32 picture = LoadAnyPicture(path);
  if (picture.Empty()) {
    host_.ShowMsgBox(host_.Text(L"Message", L"PictureWrong", L"This picture cannot be opened."),
                     host_.Text(L"Translation", L"Error", L"Error"), 4, 1);
    imgshot.Repaint();
    return false;
  }
  Screenshot = std::move(picture);
  // The digest is that of the chosen file itself; the copy is a PNG.
  std::string digest = Md5FileHex(path);
  if (!digest.empty()) ImageName.assign(digest.begin(), digest.end());
  KeepScreenshot();
  return true;
}

void TFrmSubmit::btnselectClick() {
  std::wstring path = ChoosePictureFile ? ChoosePictureFile(host_.MainHandle())
                                        : ChooseWithDialog(host_.MainHandle(), btnselect.Caption());
  if (!path.empty()) UseImageFile(path);
}

void TFrmSubmit::RemoveScreenshot() {
  Screenshot = Bitmap32();
  ImageName.clear();
  DisplayName.clear();
  if (!ImagePath.empty() && IsRegularFile(ImagePath)) ForceDeleteFile(ImagePath);
  ImagePath.clear();
  PlaceDeleteLink();
}

void TFrmSubmit::lbldeleteClick() { RemoveScreenshot(); }

void TFrmSubmit::btncatchClick() {
  // The one place a capture starts: the button and the hot key.
  if (host_.CanCapture()) host_.StartCapture();
}

// --- Submit ---

void TFrmSubmit::Inform(const wchar_t* key, const wchar_t* english) {
  host_.ShowMsgBox(host_.Text(L"Message", key, english), host_.Text(L"Translation", L"Information", L"Information"),
                   4, 2);
}

void TFrmSubmit::Fail(const wchar_t* key, const wchar_t* english) {
  host_.ShowMsgBox(host_.Text(L"Message", key, english), host_.Text(L"Translation", L"Error", L"Error"), 4, 1);
}

void TFrmSubmit::btnsubmitClick() {
  if (waiting_) return;
  Submit();
}

void TFrmSubmit::Submit() {
  // 1.
  if (DuplicateGuard) {
    Inform(L"SameContext", L"Please do not keep submitting repeated topics.");
    return;
  }
  // 2. A made-up password is kept even when a check below fails.
  std::wstring& password = host_.SavedPassword();
  PasswordGenerated = TrimEntry(password).empty();
  if (PasswordGenerated) password = GeneratePassword();
  // 3. to 6. Each box that passes its own checks becomes the saved value.
  const TSubmitEntries entries{edtuser.Text(), edtemail.Text(), edttitle.Text(), mmo1.Text()};
  const TSubmitCheck check = CheckSubmitEntries(entries);
  const bool nameOk = check == TSubmitCheck::Ok || check > TSubmitCheck::WrongName;
  const bool emailOk = check == TSubmitCheck::Ok || check > TSubmitCheck::InvalidEmail;
  if (nameOk) host_.SavedUserName() = TrimEntry(entries.user);
  if (emailOk) host_.SavedEmail() = TrimEntry(entries.email);
  if (check != TSubmitCheck::Ok) {
    const TMessageText message = SubmitCheckMessage(check);
    Inform(message.key, message.english);
    return;
  }
  // 7.
  btnsubmit.SetEnabled(false);
  const std::wstring imageName = !ImagePath.empty() && IsRegularFile(ImagePath) ? ImageName + L".png" : L"";
  // 8.
  std::vector<std::wstring> report;
  if (cksysinfo.Checked()) BuildSystemReport(WinSystemQueries(), &report);
  const std::wstring sysInfo = SystemReportText(report, cksysinfo.Checked());
  // 9. The user sees the two lines added; that is an edit of the description.
  mmo1.SetText(DescriptionWithTwoEmptyLines(mmo1.Text()));
  DuplicateGuard = false;
  // 10.
  auto* post = new TPostThread(host_.Forum(), TrimEntry(entries.user), sysInfo, DescriptionToPost(mmo1.Text()),
                               TrimEntry(entries.title), imageName, password, TrimEntry(entries.email));
  const int attempt = ++attempt_;
  std::weak_ptr<TFrmSubmit*> page = self_;
  post->OnTerminate = [page, post, attempt] {
    std::shared_ptr<TFrmSubmit*> self = page.lock();
    if (self && *self) (*self)->PostDone(attempt, post->Failed(), post->ReplyText());
  };
  // 11.
  StartWait();
  if (!post->Start()) {
    delete post;
    PostDone(attempt, true, L"");
  }
}

void TFrmSubmit::StartWait() {
  waiting_ = true;
  whint1.Font = Font;
  whint1.Prepare(host_.Text(L"Message", L"postTip", L"Posting information"));
  whint1.Show(host_.MainHandle());
  tmrtimeout.SetEnabled(false);
  tmrtimeout.SetEnabled(true);
}

void TFrmSubmit::EndWait() {
  waiting_ = false;
  tmrtimeout.SetEnabled(false);
  btnsubmit.SetEnabled(true);
  whint1.Hide();
}

void TFrmSubmit::tmrtimeoutTimer() {
  if (!waiting_) {
    tmrtimeout.SetEnabled(false);
    return;
  }
  LogDiagnostic(L"question form", L"no answer from the forum within the time-out");
  EndWait();
  // A reply that still comes belongs to an attempt the user was told has failed.
  ++attempt_;
  Fail(L"PostTimeout", L"Submission timeout! Please check your connection and try it later.");
}

bool TFrmSubmit::CurrentAttempt(int attempt, const wchar_t* what) const {
  if (attempt == attempt_ && waiting_) return true;
  LogDiagnostic(L"question form", std::wstring(what) + L" came after its wait had ended; it was ignored");
  return false;
}

void TFrmSubmit::PostDone(int attempt, bool failed, const std::wstring& reply) {
  if (!CurrentAttempt(attempt, L"a post's reply")) return;
  const PostTopicReply answer = ReadPostTopicReply(reply);
  if (failed || !answer.valid) {
    // A refused connection, a time-out, or a reply that is no JSON object.
    if (!failed) LogDiagnostic(L"question form", L"the forum's reply to a post was not a JSON object");
    EndWait();
    Fail(L"PostWrong", L"Post Wrong");
    return;
  }
  if (answer.msg == L"email_error") {
    EndWait();
    Inform(L"EmailWrong", L"Wrong Email Address");
  } else if (answer.msg == L"email_has_been_registered") {
    EndWait();
    Inform(L"EmailExists", L"Email Exists");
  } else if (answer.msg == L"password_error") {
    EndWait();
    AskAgainForPassword();
    DuplicateGuard = false;
  } else if (answer.msg == L"post_topic_complete" && answer.topicId > 0) {
    StoreDirectory = answer.storeDirectory;
    TopicId = answer.topicId;
    if (!StoreDirectory.empty() && !ImagePath.empty() && IsRegularFile(ImagePath)) {
      // Recorded before the upload: the topic exists whatever becomes of its picture.
      host_.AddQuestion(edttitle.Text(), TopicId);
      auto* upload = new TUploadThread(host_.Forum(), ImagePath, StoreDirectory);
      std::weak_ptr<TFrmSubmit*> page = self_;
      upload->OnTerminate = [page, upload, attempt] {
        std::shared_ptr<TFrmSubmit*> self = page.lock();
        if (self && *self) (*self)->UploadDone(attempt, upload->Failed(), upload->ReplyText());
      };
      if (!upload->Start()) {
        delete upload;
        UploadDone(attempt, true, L"");
      }
      return;
    }
    EndWait();
    DuplicateGuard = true;
    host_.AddQuestion(edttitle.Text(), TopicId);
    Finish();
  } else {
    // "post_topic_error", a topic without its id, or a value the program does not know.
    if (answer.msg != L"post_topic_error")
      LogDiagnostic(L"question form", L"the forum answered a post with \"" + answer.msg + L"\"");
    EndWait();
    Fail(L"PostWrong", L"Post Wrong");
    DuplicateGuard = false;
  }
}

void TFrmSubmit::UploadDone(int attempt, bool failed, const std::wstring& reply) {
  if (!CurrentAttempt(attempt, L"an upload's reply")) return;
  if (failed || !JsonDocument::Parse(reply).IsObject()) {
    // The topic stays recorded, the page and the PNG stay.
    if (!failed) LogDiagnostic(L"question form", L"the forum's reply to an upload was not a JSON object");
    EndWait();
    Fail(L"UploadWrong", L"Upload Photo Wrong");
    return;
  }
  EndWait();
  if (!ImagePath.empty() && IsRegularFile(ImagePath)) ForceDeleteFile(ImagePath);
  Finish();
}

void TFrmSubmit::Finish() {
  if (PasswordGenerated) {
    PasswordGenerated = false;
    TFrmNotice notice(host_, TopicAddress(host_.Forum(), TopicId), edtuser.Text(), host_.SavedPassword());
    notice.OnShown = OnDialogShown;
    notice.Execute();
  }
  host_.SwitchPage(kSubmittedPage);
}

void TFrmSubmit::AskAgainForPassword() {
  TFrmRePass dialog(host_, edtuser.Text());
  dialog.OnConfirm = [this](const std::wstring& userName, const std::wstring& password) {
    if (!Visible()) return;
    edtuser.SetText(userName);
    host_.SavedPassword() = password;
    // After the dialog has closed, Submit runs again with every check.
    PostMessageW(Handle(), WM_RESUBMIT, 0, 0);
  };
  dialog.OnShown = OnDialogShown;
  dialog.Execute();
}

void TFrmSubmit::btnbackClick() { host_.SwitchPage(kHomePage); }

LRESULT TFrmSubmit::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_RESUBMIT) {
    btnsubmitClick();
    return 0;
  }
  if (msg == WM_HOTKEY && static_cast<int>(wParam) == kCaptureHotKeyId) {
    btncatchClick();
    return 0;
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
