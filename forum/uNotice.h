#pragma once
// TFrmNotice: after a successful post with a password the program made up,
// shows the topic's address, the user name and the password once, so that
// the user can note them. A click on one copies it to the clipboard; the
// address is opened as well.
#include <string>

#include "forum/QuestionDialog.h"

namespace omk {

class TFrmNotice : public TQuestionDialog {
 public:
  TFrmNotice(TQuestionHost& host, const std::wstring& topicAddress, const std::wstring& userName,
             const std::wstring& password);

  TQuelLabel lblinfo{this, L"lblinfo"};
  TQuelLabel lblurltitle{this, L"lblurltitle"};
  TQuelLabel lblurl{this, L"lblurl"};
  TQuelLabel lblusertitle{this, L"lblusertitle"};
  TQuelLabel lbluser{this, L"lbluser"};
  TQuelLabel lblpwdtitle{this, L"lblpwdtitle"};
  TQuelLabel lblpwd{this, L"lblpwd"};
  TQuelButton btnok{this, L"btnok"};

  void lblurlClick();
  void lbluserClick();
  void lblpwdClick();
  void btnokClick();

 protected:
  void Accept() override { btnokClick(); }
  // Fits the title column to the translated titles.
  void ArrangeRows();
  void Cancel() override { btnokClick(); }
};

}  // namespace omk
