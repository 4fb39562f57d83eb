#pragma once
// The restore point before the renew repair in a command-line run: every
// question is answered yes and printed with its answer, and the wait for
// the worker is a message loop on a message-only window.
#include <functional>

#include "repair/USysRestoreFuns.h"

namespace omk {

class ConsoleRestorePointUi : public RestorePointUi {
 public:
  explicit ConsoleRestorePointUi(std::function<void(const std::wstring&)> print);
  ~ConsoleRestorePointUi() override;
  std::wstring Text(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) override;
  bool AskYesNo(const std::wstring& text, const std::wstring& caption) override;
  HWND PrepareBusy(const std::wstring& text) override;
  int ShowBusyModal() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<void(const std::wstring&)> print_;
  HWND window_ = nullptr;
  bool done_ = false;
  int result_ = 0;
};

}  // namespace omk
