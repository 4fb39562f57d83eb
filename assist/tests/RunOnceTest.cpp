// The single-instance block: the first window is kept, a later start finds
// it and asks it to restore itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "assist/ApplicationWindow.h"
#include "assist/RunOnce.h"
#include "assist/tests/Pump.h"
#include "controls/Form.h"

namespace omk {
namespace {

// A form with a fixed client size, created at once so the test has a real window to minimise and
// restore.
class Target : public TForm {
 public:
  Target() : TForm(L"RunOnceTarget") {
    SetClientSize(200, 100);
    Loaded();
  }
};

}  // namespace

TEST(RunOnce, SecondInstanceAsksTheFirstWindowToRestoreItself) {
  // Adding the process id keeps this block apart from the block of any other process running the
  // same test.
  const std::wstring name = L"omk-runonce-test-" + std::to_wstring(GetCurrentProcessId());
  TApplicationWindow firstApp;
  Target main;
  firstApp.MainWindow = main.Handle();
  main.Show();
  // The window is minimised first so that the last check can see the restore: it waits for the
  // window to be neither iconic nor hidden.
  ShowWindow(main.Handle(), SW_MINIMIZE);

  TRunOnce first(name.c_str());
  ASSERT_TRUE(first.Present());
  EXPECT_EQ(first.StoredWindow(), nullptr) << "a new block starts empty";
  EXPECT_TRUE(first.IsFirstInstance(firstApp.Handle()));
  EXPECT_EQ(first.StoredWindow(), firstApp.Handle());

  // A second block with the same name opens the one the first created, which is why it already
  // holds the first window.
  TRunOnce second(name.c_str());
  ASSERT_TRUE(second.Present());
  EXPECT_EQ(second.StoredWindow(), firstApp.Handle());
  TApplicationWindow secondApp;
  EXPECT_FALSE(second.IsFirstInstance(secondApp.Handle()));
  EXPECT_EQ(second.StoredWindow(), firstApp.Handle()) << "the first window stays";
  // The restore is not seen at once, so the test pumps messages until the window is shown again,
  // for at most PumpUntil's default of 15 seconds.
  EXPECT_TRUE(test::PumpUntil([&] { return !IsIconic(main.Handle()) && IsWindowVisible(main.Handle()); }));
}

}  // namespace omk
