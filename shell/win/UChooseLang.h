#pragma once
// The language window (form name "FrmLang"): shown modally by the main window
// at the first start when no language file serves the user's interface
// language. Its texts are fixed: no language is chosen yet.
#include <windows.h>

#include <string>

#include "controls/Form.h"
#include "controls/NativeControl.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelLabel.h"

namespace omk {

class TFrmLang : public TForm {
 public:
  // Lists "Languages\*.ini" of program_folder into the drop-down list, shown
  // by their native names, and selects the detected language, else the first.
  explicit TFrmLang(const std::wstring& program_folder);

  // Shows the window modally, centred on owner. "OK" with an entry selected
  // sets *language_name to its name; closing the window otherwise changes
  // nothing. Returns whether it changed.
  bool Choose(HWND owner, std::wstring* language_name);

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelLabel lblinfo{this, L"lblinfo"};
  TQuelComboBox cbblang{this, L"cbblang"};
  TQuelButton btnOK{this, L"btnOK"};

 private:
  void btnOKClick();
  std::wstring chosen_;
};

}  // namespace omk
