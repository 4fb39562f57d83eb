// The background scan against the real registry: the findings arrive on the
// user-interface thread in the order asked for, and a scan dropped while it
// runs never reports.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/win/PumpUntil.h"
#include "platform/win/Registry.h"
#include "platform/win/WorkerThread.h"
#include "repair/IssueScan.h"

namespace omk {
namespace {

const wchar_t kPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

class Scan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UiThread::Attach());
    ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1));
  }
  void TearDown() override { RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr"); }
};

TEST_F(Scan, FindingsArriveOnTheUserInterfaceThreadInOrder) {
  const std::vector<TIssueType> types{itTaskMgrDisabled, itDNSError, itRegeditDisabled};
  IssueScan scan;
  bool ran = false;
  DWORD thread = 0;
  IssueScan::Findings found;
  ASSERT_TRUE(scan.Start(types, [&](const IssueScan::Findings& findings) {
    ran = true;
    thread = GetCurrentThreadId();
    found = findings;
  }));
  EXPECT_TRUE(scan.Running());
  EXPECT_FALSE(scan.Start(types, [](const IssueScan::Findings&) {})) << "one scan at a time";
  PumpMessagesUntil([&] { return ran; });
  EXPECT_EQ(thread, GetCurrentThreadId());
  EXPECT_FALSE(scan.Running());
  ASSERT_EQ(found.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    const Detection direct = DetectIssue(types[i]);
    EXPECT_EQ(found[i].State, direct.State) << i;
    EXPECT_EQ(found[i].Evidence, direct.Evidence) << i;
  }
  EXPECT_EQ(found[0].State, DetectState::Present);
}

TEST_F(Scan, ADroppedScanNeverReports) {
  bool ran = false;
  {
    IssueScan scan;
    ASSERT_TRUE(scan.Start(std::vector<TIssueType>(500, itTaskMgrDisabled),
                           [&](const IssueScan::Findings&) { ran = true; }));
  }
  // The worker's end event comes through the message queue: give it time to.
  const DWORD start = GetTickCount();
  while (!ran && GetTickCount() - start < 500) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace omk
