#pragma once
// What the main window shows while a restore point is made before the renew
// repair: its skinned message box for the question and the error, and its
// busy indicator whint1 until the worker has finished.
#include "repair/USysRestoreFuns.h"

namespace omk {

class TFrmOMKMain;

class MainRestorePointUi : public RestorePointUi {
 public:
  explicit MainRestorePointUi(TFrmOMKMain& main) : main_(main) {}
  std::wstring Text(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) override;
  bool AskYesNo(const std::wstring& text, const std::wstring& caption) override;
  HWND PrepareBusy(const std::wstring& text) override;
  int ShowBusyModal() override;

 private:
  TFrmOMKMain& main_;
};

}  // namespace omk
