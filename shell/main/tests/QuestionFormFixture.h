#pragma once
// A test fixture: the main window of a test install of its own whose help
// forum is a given server, shown on the question form (page 4). Message
// boxes and the form's dialogs are answered as a user would, and recorded.
#include <winsock2.h>  // before windows.h: the test install brings a local server
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/QuelMsgBox.h"
#include "forum/QuestionDialog.h"
#include "forum/uSubmit.h"
#include "forum/uSubmitted.h"
#include "platform/win/Handles.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk::test {

struct ShownBox {
  std::wstring text, caption;
};

class QuestionForm : public testing::Test {
 protected:
  // forumBase: the help forum's address, without a trailing "/"; appData:
  // the application data folder (ending in "\\"), empty for one of the test's own.
  void Open(const std::wstring& forumBase, const std::wstring& appData = L"") {
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring&) {
      opened_.push_back(file);
      return true;
    });
    install_ = std::make_unique<TestInstall>(L"", forumBase);
    TMainStart start = install_->Start();
    if (!appData.empty()) start.app_data = appData;
    main_ = std::make_unique<TFrmOMKMain>(start);
    main_->Show();
    main_->msgdlg.OnShown = [this](TForm& box) {
      boxes_.push_back({CaptionOf(box, L"lbltext"), CaptionOf(box, L"lbltitle")});
      PostMessageW(box.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    main_->SwitchPage(pgSubmitNo);
    ProcessMessages();
    ASSERT_EQ(main_->VisiblePage(), pgSubmitNo);
    Page().OnDialogShown = [this](TQuestionDialog& dialog) {
      dialogs_.push_back(dialog.Name());
      if (OnDialog) OnDialog(dialog);
    };
  }
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
    SetShellOpenCallForTest({});
  }

  static std::wstring CaptionOf(const TComponent& form, const wchar_t* name) {
    auto* control = dynamic_cast<TControl*>(form.FindComponent(name));
    return control ? control->Caption() : std::wstring();
  }
  TFrmSubmit& Page() { return *static_cast<TFrmSubmit*>(main_->Page(pgSubmitNo)); }

  void Fill(const std::wstring& user, const std::wstring& email, const std::wstring& title,
            const std::wstring& description) {
    Page().edtuser.SetText(user);
    Page().edtemail.SetText(email);
    Page().edttitle.SetText(title);
    Page().mmo1.SetText(description);
  }
  // Presses "Submit Question" with the mouse and waits until the page is
  // idle again (and any box it showed has been answered).
  void SubmitAndWait() {
    TFrmSubmit& page = Page();
    HWND bar = page.pnlbottom.Handle();
    ClickIn(bar, page.btnsubmit);
    EXPECT_TRUE(PumpUntil([&] { return !page.Waiting() && !TQuelMsgBox::IsShowing(); }));
    ProcessMessages();
  }
  static void ClickIn(HWND parent, const TControl& control) {
    RECT r = control.PixelBounds();
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(parent, WM_MOUSEMOVE, 0, at);
    SendMessageW(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(parent, WM_LBUTTONUP, 0, at);
  }
  // A picture of w x h in two colours, as the capture window would hand it.
  static Bitmap32 Region(int w, int h) {
    Bitmap32 picture(w, h, ArgbOf(255, 30, 90, 160));
    picture.FillRect({w / 4, h / 4, w / 2, h / 2}, ArgbOf(255, 250, 200, 0));
    return picture;
  }

  ComInit com_;
  std::unique_ptr<TestInstall> install_;
  std::unique_ptr<TFrmOMKMain> main_;
  std::vector<ShownBox> boxes_;
  std::vector<std::wstring> dialogs_;
  std::vector<std::wstring> opened_;
  std::function<void(TQuestionDialog&)> OnDialog;
};

}  // namespace omk::test
