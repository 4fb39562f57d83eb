#pragma once
// A test fixture: the main window of a test install of its own, shown, with
// opening addresses intercepted so that no browser starts.
#include <winsock2.h>  // before windows.h: the test install brings a local server
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win/Handles.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uMain.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/Language.h"

namespace omk::test {

class ShownMainWindow : public testing::Test {
 protected:
  ComInit com_;
  void SetUp() override {
    SetShellOpenCallForTest([](HWND, const std::wstring&, const std::wstring&) { return true; });
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->Show();
    ProcessMessages();
  }
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
    SetShellOpenCallForTest({});
  }
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
};

}  // namespace omk::test
