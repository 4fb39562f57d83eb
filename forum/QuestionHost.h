#pragma once
// What the question pages (the question form, the submitted page and their
// dialogs) need from the window that holds them: its translations, message
// box, page switch, saved forum account, My questions and folders. The main
// window hands an implementation to each page it creates.
#include <windows.h>

#include <string>

#include "forum/ForumConstants.h"

namespace omk {

class TForm;

// Page numbers of the main window that the question pages switch to.
constexpr int kHomePage = 0;
constexpr int kSubmitPage = 4;
constexpr int kSubmittedPage = 6;

class TQuestionHost {
 public:
  virtual ~TQuestionHost() = default;

  // The text of key in section of the current language, or english.
  virtual std::wstring Text(const std::wstring& section, const std::wstring& key,
                            const std::wstring& english) const = 0;
  // The window translation routine for a page or dialog of form name
  // formName; checkBoxes: check boxes take captions and hints as labels do.
  virtual void TranslateWindow(TForm& window, const std::wstring& formName, bool checkBoxes) = 0;
  // The skinned message box (buttons 3 Yes and No, 4 OK; icons 1 error,
  // 2 information); answers 6 for Yes, 7 No, 1 OK.
  virtual int ShowMsgBox(const std::wstring& text, const std::wstring& caption, int buttons, int icon) = 0;
  virtual void SwitchPage(int page) = 0;
  // The main window, which dialogs and the waiting hint are centred on.
  virtual HWND MainHandle() const = 0;

  // The saved forum account ("UserName", "UserEmail" and "Pass" of Config.ini).
  virtual std::wstring& SavedUserName() = 0;
  virtual std::wstring& SavedEmail() = 0;
  virtual std::wstring& SavedPassword() = 0;

  // The data folder, ending in "\": the screenshots' PNG copies go there.
  virtual std::wstring DataFolder() const = 0;
  virtual ForumConstants Forum() const = 0;

  // My questions: appends a topic just posted; the address of the last one
  // (empty when the list is empty).
  virtual void AddQuestion(const std::wstring& title, int topicId) = 0;
  virtual std::wstring LastQuestionAddress() const = 0;

  // The screen capture: whether this program has it, and starting it (the
  // capture then hands its region to the question form's SetScreenshot).
  virtual bool CanCapture() const { return false; }
  virtual void StartCapture() {}
};

}  // namespace omk
