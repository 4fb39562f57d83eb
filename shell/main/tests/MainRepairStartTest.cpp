// What the main window does before a repair starts: the restore point before
// the renew repair (System Restore is only a placeholder under Wine, so its
// two calls are played by a stand-in with the real call's contract) and the
// sibling product's installation found in the registry for the speed repairs.
// No repair routine runs: the engine skips them in these tests.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "platform/win/Handles.h"
#include "repair/USysRestoreFuns.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "repair/FixRoutines.h"

namespace omk {
namespace {

using test::TestInstall;

// System Restore as the real "SRSetRestorePointW" and WMI's "Enable" behave.
struct FakeSystemRestore {
  std::atomic<bool> supported{true};
  std::atomic<bool> enabled{true};
  std::atomic<bool> creationSucceeds{true};
  std::atomic<int> probes{0};
  std::atomic<int> creations{0};
  std::atomic<int> enables{0};
  std::atomic<int> securityCalls{0};
  std::mutex mutex;
  std::wstring description;

  RestoreCalls Calls() {
    RestoreCalls calls;
    calls.Supported = [this] { return supported.load(); };
    // The process's COM security stays as it is for the tests that follow.
    calls.InitializeSecurity = [this](PSECURITY_DESCRIPTOR, DWORD, DWORD, DWORD) {
      ++securityCalls;
      return S_OK;
    };
    calls.EnableThroughWmi = [this] {
      ++enables;
      enabled = true;
      return true;
    };
    calls.SetRestorePoint = [this](RESTOREPOINTINFOW* info, STATEMGRSTATUS* status) -> BOOL {
      if (info->dwEventType == END_NESTED_SYSTEM_CHANGE) {
        ++probes;
        if (enabled) return TRUE;
        status->nStatus = ERROR_SERVICE_DISABLED;
        return FALSE;
      }
      ++creations;
      {
        std::lock_guard<std::mutex> lock(mutex);
        description = info->szDescription;
      }
      status->llSequenceNumber = 7;
      if (creationSucceeds) return TRUE;
      status->nStatus = 0;  // as Wine's placeholder: a failure whose status says nothing
      return FALSE;
    };
    return calls;
  }
};

class MainRepairStart : public testing::Test {
 protected:
  void SetUp() override {
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    // The repairs' routines are not run: no repair touches the test machine.
    main_->FixHelper()->SetStepRunner([](const FixStep&, TFixObject&) { return true; });
    main_->Show();
  }
  void TearDown() override {
    main_.reset();
    SetRestoreCallsForTest({});
    SetActiveLanguageFile(L"");
  }
  TFixObject* IssueOfType(TIssueType type) {
    for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i)
      if (main_->FixHelper()->IssueAt(i)->FixType == type) return main_->FixHelper()->IssueAt(i);
    return nullptr;
  }
  // Answers every box of the message box by its text: Enter (Yes, OK) unless
  // decline(text) holds, then Escape; records caption and text of each.
  template <typename Decline>
  void AnswerBoxes(Decline decline) {
    main_->msgdlg.OnShown = [this, decline](TForm& box) {
      auto* label = dynamic_cast<TControl*>(box.FindComponent(L"lbltext"));
      const std::wstring text = label ? label->Caption() : std::wstring();
      boxes_.push_back(box.Caption() + L": " + text);
      PostMessageW(box.Handle(), WM_KEYDOWN, decline(text) ? VK_ESCAPE : VK_RETURN, 0);
    };
  }
  // The repair has started: the engine's beginning notice brought the fix
  // page. Waits for its ending notice too, so that no repair outlives the test.
  bool RepairStarted() {
    bool begun = false;
    test::PumpUntil([&] {
      begun = begun || main_->VisiblePage() == pgFixNo;
      return main_->tmrdelay.Enabled() || main_->VisiblePage() == pgAskNo;
    });
    return begun;
  }

  ComInit com_;
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
  std::vector<std::wstring> boxes_;
};

const wchar_t kConfirmBox[] = L"Confirm: ";
const wchar_t kEnableQuestion[] = L"Confirm: System Restore is disabled. Do you want to enable system restore?";
const wchar_t kFailureBox[] =
    L"Error: Failure to create restore point.\nDo you want to run the repair without a restore point?";

TEST_F(MainRepairStart, RenewRepairTakesARestorePointFirstAndStartsUnlessTheUserStopsIt) {
  struct Case {
    const char* what;
    bool supported, enabled, creationSucceeds, acceptEnabling, repairWithoutPoint;
    std::vector<std::wstring> laterBoxes;  // after the confirmation
    int creations;
    bool started;
  };
  const Case cases[] = {
      {"enabled, point made", true, true, true, true, true, {}, 1, true},
      {"disabled, user enables", true, false, true, true, true, {kEnableQuestion}, 1, true},
      {"disabled, user declines", true, false, true, false, true, {kEnableQuestion}, 0, true},
      {"creation fails, user goes on", true, true, false, true, true, {kFailureBox}, 1, true},
      {"creation fails, user cancels", true, true, false, true, false, {kFailureBox}, 1, false},
      {"Windows without System Restore", false, true, true, true, true, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystemRestore restore;
    restore.supported = c.supported;
    restore.enabled = c.enabled;
    restore.creationSucceeds = c.creationSucceeds;
    SetRestoreCallsForTest(restore.Calls());
    TFixObject* renew = IssueOfType(itRenewPC);
    ASSERT_TRUE(renew);
    main_->SwitchPage(pgProblemNo);
    main_->CurrentIssue = renew;
    boxes_.clear();
    const bool accept = c.acceptEnabling, goOn = c.repairWithoutPoint;
    AnswerBoxes([accept, goOn](const std::wstring& text) {
      if (text.find(L"without a restore point") != std::wstring::npos) return !goOn;
      return !accept && text.find(L"enable") != std::wstring::npos;
    });

    main_->ConfirmAndFix();
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_[0].rfind(kConfirmBox, 0), 0u) << "the repair's confirmation comes first";
    EXPECT_EQ(std::vector<std::wstring>(boxes_.begin() + 1, boxes_.end()), c.laterBoxes);
    EXPECT_EQ(restore.creations, c.creations);
    EXPECT_EQ(restore.enables, c.enabled || !c.acceptEnabling ? 0 : 1);
    if (c.creations) {
      EXPECT_EQ(restore.description, L"Created by Orvel Mendkit");
      EXPECT_EQ(main_->whint1.Text(), L"Creating a system restore point...");
    }
    if (!c.supported) {
      EXPECT_EQ(restore.probes, 0) << "skipped silently";
    }
    if (c.creations) {
      EXPECT_EQ(restore.securityCalls, 1) << "the point is made with COM's call-back security";
    }
    if (c.started) {
      EXPECT_TRUE(RepairStarted());
    } else {
      EXPECT_EQ(main_->CurrentIssue->WorkThread, nullptr) << "no repair without a point when the user says so";
      EXPECT_EQ(main_->VisiblePage(), pgProblemNo);
    }
    // The next case starts from a window that is not held by this repair.
    TearDown();
    SetUp();
  }
}

TEST_F(MainRepairStart, DecliningTheRenewRepairMakesNoRestorePoint) {
  FakeSystemRestore restore;
  SetRestoreCallsForTest(restore.Calls());
  main_->SwitchPage(pgProblemNo);
  main_->CurrentIssue = IssueOfType(itRenewPC);
  AnswerBoxes([](const std::wstring&) { return true; });
  main_->ConfirmAndFix();
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(restore.probes, 0);
  EXPECT_EQ(restore.creations, 0);
  EXPECT_EQ(main_->CurrentIssue->WorkThread, nullptr);
  EXPECT_EQ(main_->VisiblePage(), pgProblemNo);
}

// The sibling product's record as its installer leaves it, in the registry
// view the program reads on 64-bit Windows.
class SweepsuiteRecord {
 public:
  explicit SweepsuiteRecord(const std::wstring& folder) {
    UniqueRegKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, key.Put(),
                        nullptr) == ERROR_SUCCESS)
      RegSetValueExW(key.Get(), L"path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  }
  ~SweepsuiteRecord() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY, 0); }

 private:
  static constexpr wchar_t kKey[] = L"SOFTWARE\\Orvelsoft\\OrvelSweepsuite";
};

TEST_F(MainRepairStart, SpeedRepairStartsOnlyWhenTheSiblingProductIsInstalled) {
  TFixObject* speed = IssueOfType(itSpeedSlow);
  ASSERT_TRUE(speed);
  AnswerBoxes([](const std::wstring&) { return true; });
  {
    SweepsuiteRecord installed(install_.Program().Path());
    main_->SwitchPage(pgProblemNo);
    main_->CurrentIssue = speed;
    main_->ConfirmAndFix();
    EXPECT_TRUE(boxes_.empty()) << "installed: no question";
    EXPECT_TRUE(RepairStarted());
  }
  TearDown();
  SetUp();
  AnswerBoxes([](const std::wstring&) { return true; });
  // Recorded, but its folder is gone: as good as not installed.
  SweepsuiteRecord stale(install_.Program().Path() + L"gone\\");
  main_->SwitchPage(pgProblemNo);
  main_->CurrentIssue = IssueOfType(itSpeedSlow);
  main_->ConfirmAndFix();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(L"Orvel Sweepsuite is not found installed"), std::wstring::npos);
  EXPECT_EQ(main_->VisiblePage(), pgProblemNo);
  EXPECT_EQ(main_->CurrentIssue->WorkThread, nullptr);
}

}  // namespace
}  // namespace omk
