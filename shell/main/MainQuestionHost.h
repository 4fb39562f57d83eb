#pragma once
// What the question pages get from the main window: its translations and
// message box, its page switch, the saved forum account of its settings,
// My questions and its folders.
#include "forum/QuestionHost.h"

namespace omk {

class TFrmOMKMain;

class MainQuestionHost : public TQuestionHost {
 public:
  explicit MainQuestionHost(TFrmOMKMain& main) : main_(main) {}
  std::wstring Text(const std::wstring& section, const std::wstring& key, const std::wstring& english) const override;
  void TranslateWindow(TForm& window, const std::wstring& formName, bool checkBoxes) override;
  int ShowMsgBox(const std::wstring& text, const std::wstring& caption, int buttons, int icon) override;
  void SwitchPage(int page) override;
  HWND MainHandle() const override;
  std::wstring& SavedUserName() override;
  std::wstring& SavedEmail() override;
  std::wstring& SavedPassword() override;
  std::wstring DataFolder() const override;
  ForumConstants Forum() const override;
  void AddQuestion(const std::wstring& title, int topicId) override;
  std::wstring LastQuestionAddress() const override;
  bool CanCapture() const override { return true; }
  void StartCapture() override;

 private:
  TFrmOMKMain& main_;
};

}  // namespace omk
