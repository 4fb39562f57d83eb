// The detectors against the real registry and files of the Wine prefix: each
// case breaks the system as its problem does, expects the detector to see it
// with its evidence, runs the repair through the engine (console tools and
// the shell played by stand-ins, the registry import run for real), and
// expects the problem gone, or still there where the repair cannot reach it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "platform/win/SystemEnvironment.h"
#include "repair/IssueDetection.h"
#include "repair/tests/BrokenSystem.h"
#include "repair/NamespaceRepair.h"
#include "repair/RepairActions.h"
#include "repair/tests/RepairRun.h"
#include "repair/uPCFixHelper.h"

namespace omk {
namespace {

using namespace test;

class Detectors : public ::testing::Test {
 protected:
  void SetUp() override {
    RepairActions actions;
    // The registry import of the browser repair runs: Wine does it as Windows does.
    actions.RunHidden = [](const std::wstring& line, unsigned long limitMs) {
      // The browser repair's import has to change the real registry, or its recheck could not find
      // the problem gone.
      return line.find(L"regedit.exe\" /s ") != std::wstring::npos ? RunHiddenForReal(line, limitMs) : 0;
    };
    actions.IsRunning = [](const std::wstring&) { return false; };
    actions.Start = [](const std::wstring&, void*) { return true; };
    actions.TakeUserToken = []() -> void* { return nullptr; };
    SetRepairActionsForTest(actions);
  }
  void TearDown() override {
    SetRepairActionsForTest({});
    SetKernel32VersionForTest(nullptr);
  }
  // What the engine's own check after the repair found.
  static Detection Repair(TIssueType type) {
    TFixObject issue;
    issue.FixType = type;
    issue.DoFix();
    return issue.Recheck;
  }
};

struct DetectCase {
  const char* Name;
  TIssueType Type;
  // Returns false when the break could not be set up, which stops the whole test.
  std::function<bool()> Break;
  const wchar_t* Evidence;  // a part of the evidence while the problem is present
  DetectState AfterRepair;
  // Undoes what the repair is not expected to reach, so the next case starts sound.
  std::function<void()> CleanUp;
};

TEST_F(Detectors, SeeTheProblemAndItsRepair) {
  // Fills the high word with 6 and the low word with 1, for code that reads the kernel's version
  // from this hook.
  const auto version61 = [](DWORD& ms) {
    ms = MAKELONG(1, 6);
    return true;
  };
  const DetectCase cases[] = {
      {"task manager policy", itTaskMgrDisabled,
       [] { return RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1); },
       L"DisableTaskMgr is 1 under HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System.",
       DetectState::Absent, [] {}},
      {"machine task manager policy, out of the repair's reach", itTaskMgrDisabled,
       [] { return RegWriteInteger(HKEY_LOCAL_MACHINE, kPolicies, L"DisableTaskMgr", 1); },
       L"DisableTaskMgr is 1 under HKLM\\", DetectState::Present,
       [] { RegDeleteValueIn(HKEY_LOCAL_MACHINE, kPolicies, L"DisableTaskMgr"); }},
      {"registry editor policy", itRegeditDisabled,
       [] { return RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools", 2); },
       L"DisableRegistryTools is 2 under HKCU\\", DetectState::Absent, [] {}},
      {"browser title", itIETitleError,
       [] { return RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window Title", L"Brought to you by Adware"); },
       L"\"Brought to you by Adware\"", DetectState::Absent,
       [] { RegDeleteValueIn(HKEY_CURRENT_USER, kIEMain, L"Window Title"); }},
      {"browser window shrunk", itIESmall, [] { return WritePlacement(100, 80); }, L"only 100 x 80 pixels",
       DetectState::Absent, [] {}},
      {"shortcut arrow value gone", itIconArrow,
       [] { return RegDeleteValueIn(HKEY_CLASSES_ROOT, L"lnkfile", L"IsShortcut"); },
       L"IsShortcut is missing under HKCR\\lnkfile.", DetectState::Absent, [] {}},
      {"shortcut arrow replaced", itIconArrow,
       [] { return RegWriteString(HKEY_LOCAL_MACHINE, kShellIcons, L"29", L"C:\\blank.ico,0"); },
       L"replaced by \"C:\\blank.ico,0\"", DetectState::Absent, [] {}},
      {"shortcuts not registered", itICONError, [] { return RegWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"txtfile"); },
       L"registered as \"txtfile\"", DetectState::Absent, [] {}},
      {"icon cache damaged", itICONError, [] { return test::WriteTextFile(IconCache(), std::string(8192, '\0')); },
       L"begins with nothing but zero bytes", DetectState::Absent, [] {}},
      {"icon cache oversized", itTaskbarIconError, [] { return WriteSizedFile(IconCache(), 300ll << 20); },
       L"is 300 MB", DetectState::Absent, [] {}},
      {"links without a program", itNODefBrowser,
       [] { return RegWriteString(HKEY_CURRENT_USER, kHttpChoice, L"Progid", L"OmkNoSuch.Url"); },
       L"http links have no open command (HKCR\\OmkNoSuch.Url\\shell\\open\\command).", DetectState::Absent,
       [] {}},
      {"update store damaged", itUpdateError, [] { return WriteUpdateStore("not a database"); },
       L"DataStore.edb is damaged", DetectState::Absent, [] { test::TempFolder::Remove(UpdateStore()); }},
      {"update store detached by force", itUpdateError, [] { return WriteUpdateStore(DatabaseHeader(5)); },
       L"in a failed state (force detach)", DetectState::Absent, [] { test::TempFolder::Remove(UpdateStore()); }},
      {"namespace entry gone", itNameSpace,
       [&] {
         // Repairs the namespace first so every entry is complete. Deleting one then leaves
         // exactly one incomplete, as the evidence expects.
         SetKernel32VersionForTest(version61);
         Repair(itNameSpace);
         return DeleteNamespaceEntry(kRecycleBin);
       },
       L"1 of 20 desktop namespace entries are incomplete: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
       L"Explorer\\Desktop\\NameSpace\\{645FF040-5081-101B-9F08-00AA002F954E} lacks its name (Recycle Bin).",
       DetectState::Absent, [] {}},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(c.Break());
    // The cases share one real registry and file system, so they run in order, each cleaning up
    // after itself.
    const Detection before = DetectIssue(c.Type);
    EXPECT_EQ(before.State, DetectState::Present);
    EXPECT_NE(before.Evidence.find(c.Evidence), std::wstring::npos) << testing::PrintToString(before.Evidence);
    const Detection after = Repair(c.Type);
    EXPECT_EQ(after.State, c.AfterRepair) << testing::PrintToString(after.Evidence);
    // The engine's recheck must match a fresh detection word for word.
    EXPECT_EQ(DetectIssue(c.Type).Evidence, after.Evidence);
    c.CleanUp();
    // Catches a case that leaves the system broken for the cases after it.
    EXPECT_EQ(DetectIssue(c.Type).State, DetectState::Absent) << "not clean after the case";
  }
}

// Each arranged state is sound and must be found absent, with evidence that says why.
TEST_F(Detectors, AbsentOnASoundSystem) {
  struct Case {
    const char* Name;
    TIssueType Type;
    std::function<bool()> Arrange;
    const wchar_t* Evidence;
  } cases[] = {
      {"policy set to 0", itTaskMgrDisabled,
       [] { return RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0); }, L"not set"},
      {"browser's own title", itIETitleError,
       [] { return RegWriteString(HKEY_CURRENT_USER, kIEMain, L"Window Title", L"Windows Internet Explorer"); },
       L"\"Windows Internet Explorer\""},
      {"a usable window", itIESmall, [] { return WritePlacement(1024, 700); }, L"is 1024 x 700 pixels"},
      {"a small sound icon cache", itICONError, [] { return test::WriteTextFile(IconCache(), "cache data"); },
       L"looks sound"},
      {"an update store shut down cleanly", itUpdateError, [] { return WriteUpdateStore(DatabaseHeader(3)); },
       L"shut down cleanly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(c.Arrange());
    const Detection found = DetectIssue(c.Type);
    EXPECT_EQ(found.State, DetectState::Absent);
    EXPECT_NE(found.Evidence.find(c.Evidence), std::wstring::npos) << testing::PrintToString(found.Evidence);
  }
  // Removes afterwards what the arrangements wrote, including the placement and the icon cache.
  RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr");
  RegDeleteValueIn(HKEY_CURRENT_USER, kIEMain, L"Window_Placement");
  DeleteFileW(IconCache().c_str());
  test::TempFolder::Remove(UpdateStore());
}

TEST_F(Detectors, NeverGuess) {
  // A policy value that is no number, and Windows 10, where the namespace
  // entries live elsewhere.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools", L"yes"));
  // A policy value that is a string and not a number gives Unknown, not Present or Absent.
  EXPECT_EQ(DetectIssue(itRegeditDisabled).State, DetectState::Unknown);
  RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, L"DisableRegistryTools");
  // Stays in force for the rest of this test; TearDown removes it.
  SetKernel32VersionForTest([](DWORD& ms) {
    ms = MAKELONG(0, 10);
    return true;
  });
  EXPECT_EQ(DetectIssue(itNameSpace).State, DetectState::Unknown);
  // Every fix type answers with a sentence, whatever it finds.
  for (int type = itIELinkError; type <= itTaskbarIconError; ++type) {
    const Detection found = DetectIssue(static_cast<TIssueType>(type));
    EXPECT_EQ(found.Evidence.empty() ? L'\0' : found.Evidence.back(), L'.') << type;
  }
  for (TIssueType type : {itDNSError, itIESlow, itIELinkError, itSpeedSlow, itLowerMem, itRenewPC})
    EXPECT_EQ(DetectIssue(type).State, DetectState::Unknown) << type;
}

}  // namespace
}  // namespace omk
