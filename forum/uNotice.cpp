#include "forum/uNotice.h"

#include <algorithm>
#include <utility>

#include "controls/Canvas32.h"
#include "forum/QuestionHost.h"
#include "platform/win/Clipboard.h"
#include "platform/win/OpenAddress.h"

namespace omk {

TFrmNotice::TFrmNotice(TQuestionHost& host, const std::wstring& topicAddress, const std::wstring& userName,
                       const std::wstring& password)
    : TQuestionDialog(host, L"FrmNotice", L"FrmNotice.Caption", L"Notice") {
  lblinfo.SetBounds(20, 44, 459, 22);
  StyleText(lblinfo, false);
  lblinfo.SetCaption(L"Congrats to your successful post! Please record the info below for future.");
  struct Row {
    TQuelLabel& title;
    const wchar_t* caption;
    TQuelLabel& value;
    const std::wstring& text;
    int top;
  } rows[] = {{lblurltitle, L"Tip Url:", lblurl, topicAddress, 72},
              {lblusertitle, L"User Name:", lbluser, userName, 122},
              {lblpwdtitle, L"Password:", lblpwd, password, 146}};
  for (Row& row : rows) {
    row.title.SetBounds(30, row.top, 110, 22);
    StyleText(row.title, false);
    row.title.SetCaption(row.caption);
    row.value.SetBounds(145, row.top, 325, 22);
    StyleText(row.value, true);
    row.value.ShowAccelChar = false;
    row.value.SetCaption(row.text);
  }
  lblurl.OnClick = [this] { lblurlClick(); };
  OnShow = [this, previous = OnShow] {
    ArrangeRows();
    if (previous) previous();
  };
  lbluser.OnClick = [this] { lbluserClick(); };
  lblpwd.OnClick = [this] { lblpwdClick(); };
  btnok.SetBounds(201, 176, 96, 34);
  StyleButton(btnok, true);
  btnok.SetCaption(L"OK");
  btnok.OnClick = [this] { btnokClick(); };
  Loaded();
}

void TFrmNotice::ArrangeRows() {
  // The address on a line of its own under its title, the whole width; the
  // other titles as wide as the widest of them in this language, their
  // values in the rest of the row.
  TCanvas32 measure;
  if (!measure.SetSize(1, 1)) return;
  int titleWidth = 60;
  lblurltitle.SetBounds(20, 72, 459, 22);
  lblurl.SetBounds(20, 94, 459, 22);
  // The address is plain ASCII: drawn in the program's own face at the
  // language's size, it fits where a wide face for Chinese or Japanese would not.
  lblurl.Font.Name = L"Tahoma";
  lblurl.Font.Charset = ANSI_CHARSET;
  TFont over = lblurl.FontOver();
  over.Name = L"Tahoma";
  over.Charset = ANSI_CHARSET;
  lblurl.SetFontOver(over);
  lblurl.SetFontDown(over);
  for (TQuelLabel* title : {&lblusertitle, &lblpwdtitle})
    titleWidth = std::max<int>(titleWidth, measure.TextExtent(title->Caption(), title->Font.Handle(96)).cx + 6);
  for (auto [title, value] : {std::pair{&lblusertitle, &lbluser}, std::pair{&lblpwdtitle, &lblpwd}}) {
    title->SetBounds(20, title->Top(), titleWidth, title->Height());
    value->SetBounds(20 + titleWidth + 4, value->Top(), 479 - (20 + titleWidth + 4), value->Height());
  }
}

void TFrmNotice::lblurlClick() {
  CopyTextToClipboard(Handle(), lblurl.Caption());
  OpenAddress(Handle(), lblurl.Caption());
}

void TFrmNotice::lbluserClick() { CopyTextToClipboard(Handle(), lbluser.Caption()); }

void TFrmNotice::lblpwdClick() { CopyTextToClipboard(Handle(), lblpwd.Caption()); }

void TFrmNotice::btnokClick() {
  if (ModalResult == mrNone) ModalResult = mrOk;
  if (!IsModal()) Close();
}

}  // namespace omk
