#pragma once
// TFrmTipflare: the notice that someone answered the user's question. It
// comes up at the bottom right of the screen without taking the activation
// (TSlideUpNotice): the program's icon, "New replies to your question", the
// question's title and, when more questions have new replies, how many. "View" opens the question's page, "My questions" starts
// the main program with its list open (a running one is raised and opens
// it); the close button and Esc dismiss it. Clicked into, it is used by the
// keyboard (Tab, Enter, Space, Esc). Screen readers hear it as an alert.
//
// One notice at a time: a later start of the program hands its position to
// the window that is shown (kTipflareClass, WM_COPYDATA), which shows the
// new notice in place.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/SlideUpNotice.h"
#include "shell/tipflare/ReplyNotice.h"

namespace omk {

extern const wchar_t kTipflareClass[];
// WM_COPYDATA's dwData for a position handed over (the data: the position as
// decimal text in UTF-16).
constexpr ULONG_PTR kTipflarePositionData = 0x54465031;  // "TFP1"

class TFrmTipflare : public TForm {
 public:
  // programFolder: where the main program and Servers.ini lie (ending in "\");
  // token: the assistance sign-in token (empty: none), for the assistance entry's address.
  TFrmTipflare(std::wstring programFolder, std::wstring token);

  // Shows notice in the current language: slides in, or, when shown, changes
  // in place and stays another minute.
  void ShowNotice(const ReplyNotice& notice);
  // The window's texts and font in the current language.
  void TranslateWindow();
  // What a screen reader says of the notice (also the window's text).
  std::wstring NoticeText() const;
  const ReplyNotice& Notice() const { return notice_; }
  // "My questions" started a main program where none ran: once the notice
  // has gone, the new main window is to be asked (MyQuestionsRequest.h).
  bool AskMainWindowLater() const { return askMainWindowLater_; }

  // A position handed over by a later start: shows its notice; false when
  // there is none (this notice stays) or this one has gone.
  std::function<bool(long long position)> OnPosition;
  // The notice has gone (dismissed or faded); default: ends the message loop.
  std::function<void()> OnGone;
  // Starts a program with parameters (seam for tests); default: the shell's "open".
  std::function<bool(const std::wstring& file, const std::wstring& parameters)> StartProgram;

  // --- Design ---
  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelImage imgicon{this, L"imgicon"};
  TQuelLabel lblheading{this, L"lblheading"};
  TQuelLabel lbltitle{this, L"lbltitle"};
  TQuelLabel lblmore{this, L"lblmore"};
  TQuelButton btnview{this, L"btnview"};
  TQuelButton btnlist{this, L"btnlist"};
  TSlideUpNotice notice{*this, L"notice"};

  // --- Handlers ---
  void btnviewClick();
  void btnlistClick();
  void Dismiss();

  AccessibleInfo AccessibleSelf() const override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowTexts();
  void Gone();
  std::wstring AddressToOpen() const;

  std::wstring programFolder_;
  std::wstring token_;
  ReplyNotice notice_;
  bool gone_ = false;
  bool askMainWindowLater_ = false;
};

}  // namespace omk
