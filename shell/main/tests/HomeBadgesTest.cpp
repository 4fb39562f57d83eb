// The home page's badges against the real registry: a problem broken on the
// system gets its tile's badge once the background scan has run, with the
// detector's evidence as the tile's hint and as what a screen reader hears
// of it; the repair through the engine takes the badge away when the user
// is back on the home page. A picture of the page with a badge goes to
// build/screenshots/en/home-problem-found.png.
#include <winsock2.h>  // before windows.h: the test install brings a local server
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/tests/ItemReading.h"
#include "platform/win/Handles.h"
#include "platform/win/OpenAddress.h"
#include "platform/win/Registry.h"
#include "repair/IssueDetection.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/tests/WindowPicture.h"
#include "shell/main/uAsk.h"
#include "shell/main/uHome.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using namespace omk::test;

const wchar_t kPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

class HomeBadges : public testing::Test {
 protected:
  void SetUp() override {
    SetShellOpenCallForTest([](HWND, const std::wstring&, const std::wstring&) { return true; });
  }
  void TearDown() override {
    main_.reset();
    for (const wchar_t* value : {L"DisableTaskMgr", L"DisableRegistryTools"})
      RegDeleteValueIn(HKEY_CURRENT_USER, kPolicies, value);
    SetActiveLanguageFile(L"");
    SetShellOpenCallForTest({});
  }
  TFrmHome& Home() const { return *static_cast<TFrmHome*>(main_->Page(pgHomeNo)); }
  int TileOf(TIssueType type) const {
    for (int i = 0; i < Home().lv.Count(); ++i)
      if (static_cast<const TFixObject*>(Home().lv.Item(i).Data)->FixType == type) return i;
    return -1;
  }
  // What a screen reader hears as the tile's description, and the hint shown over it.
  std::wstring Spoken(int tile) const { return SpokenDescription(Home().lv.Handle(), tile + 1); }
  std::wstring Hint(int tile) const {
    return ToolHint(Home().lv.ItemHintHandle(), Home().lv.Handle(), static_cast<UINT_PTR>(tile + 1));
  }

  ComInit com_;
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
};

TEST_F(HomeBadges, AppearForABrokenSystemAndGoWithTheRepair) {
  struct Case {
    const char* what;
    TIssueType type;
    const wchar_t* value;
    TIssueType sound;  // another detectable problem, not broken
  };
  const Case cases[] = {
      {"Task Manager switched off", itTaskMgrDisabled, L"DisableTaskMgr", itRegeditDisabled},
      {"registry editor switched off", itRegeditDisabled, L"DisableRegistryTools", itTaskMgrDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, kPolicies, c.value, 1));
    const std::wstring evidence = DetectIssue(c.type).Evidence;
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->Show();
    ASSERT_TRUE(PumpUntil([&] { return Home().Scanned(); }));
    const int tile = TileOf(c.type), sound = TileOf(c.sound);
    ASSERT_GE(tile, 0);
    ASSERT_GE(sound, 0);
    EXPECT_TRUE(Home().lv.Item(tile).Badge);
    EXPECT_EQ(Spoken(tile), L"Found on this PC: " + evidence);
    EXPECT_EQ(Hint(tile), L"Found on this PC: " + evidence);
    EXPECT_FALSE(Home().lv.Item(sound).Badge);
    EXPECT_EQ(Spoken(sound), L"(none)");
    EXPECT_EQ(Hint(sound), L"(none)");
    if (c.type == itTaskMgrDisabled) {
      EXPECT_TRUE(SaveScreenshot(WindowPixels(main_->Handle()), L"en", L"home-problem-found"));
    }

    // The repair through the engine, then back to the home page from the question after it.
    TFixObject* issue = static_cast<TFixObject*>(Home().lv.Item(tile).Data);
    main_->CurrentIssue = issue;
    // The Task Manager's repair advises a restart: the user declines.
    main_->SystemQuestion = [](HWND, const std::wstring&, const std::wstring&) { return IDNO; };
    ASSERT_TRUE(issue->StartFix());
    ASSERT_TRUE(PumpUntil([&] { return main_->VisiblePage() == pgAskNo; }));
    static_cast<TFrmAsk*>(main_->Page(pgAskNo))->btnbackClick();
    ASSERT_EQ(main_->VisiblePage(), pgHomeNo);
    EXPECT_FALSE(Home().lv.Item(tile).Badge);
    EXPECT_EQ(Spoken(tile), L"(none)");
    EXPECT_EQ(Hint(tile), L"(none)");
    main_.reset();
  }
}

}  // namespace
}  // namespace omk
