/*
 * Gives the question pages what they need of the main window by forwarding each call to it or to
 * its settings and its question list.
 */
#include "shell/main/MainQuestionHost.h"

#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {

std::wstring MainQuestionHost::Text(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& english) const {
  return Translate(section, key, english);
}

void MainQuestionHost::TranslateWindow(TForm& window, const std::wstring& formName, bool checkBoxes) {
  TranslateFormOptions options;
  // Unlike the online windows, the question pages also get their label hints translated.
  options.label_hints = true;
  options.checkbox_texts = checkBoxes;
  TranslateForm(window, formName, options);
}

int MainQuestionHost::ShowMsgBox(const std::wstring& text, const std::wstring& caption, int buttons, int icon) {
  return main_.ShowMsgBox(text, caption, buttons, icon);
}

void MainQuestionHost::SwitchPage(int page) { main_.SwitchPage(page); }

HWND MainQuestionHost::MainHandle() const { return main_.Handle(); }

// These return references into the main window's settings, so what a page writes there becomes the
// saved value.
std::wstring& MainQuestionHost::SavedUserName() { return main_.Config.user_name; }
std::wstring& MainQuestionHost::SavedEmail() { return main_.Config.user_email; }
std::wstring& MainQuestionHost::SavedPassword() { return main_.Config.pass; }

std::wstring MainQuestionHost::DataFolder() const { return main_.DataFolder; }

ForumConstants MainQuestionHost::Forum() const { return ForumConstantsFrom(main_.Servers); }

void MainQuestionHost::AddQuestion(const std::wstring& title, int topicId) {
  // Without a question list the new question is not recorded.
  if (main_.Questions) main_.Questions->AddQuestion(title, topicId);
}

std::wstring MainQuestionHost::LastQuestionAddress() const {
  // Empty when there is no question list or it holds nothing; otherwise the address of the newest
  // item, the last in the list.
  if (!main_.Questions || main_.Questions->Items().empty()) return {};
  return main_.Questions->Items().back()->TipUrl;
}

void MainQuestionHost::StartCapture() { main_.StartCapture(); }

}  // namespace omk
