// The "What changed" and "Undo a repair" windows of the real main window,
// over a change journal of real registry changes in the data folder: what
// they list, undoing with its questions (a later run that changed the same
// value is asked about first), the keyboard and screen readers' names, and
// pictures in English and German for review.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tests/TestForm.h"
#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "repair/JournaledRegistry.h"
#include "shell/main/ChangesWindow.h"
#include "shell/main/UndoWindow.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/tests/WindowPicture.h"
#include "shell/main/uComplete.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using test::TestInstall;

const wchar_t kPolicies[] = L"Software\\OrvelWindowsTest\\Policies\\System";

class ChangeWindows : public testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyTree(HKEY_CURRENT_USER, L"Software\\OrvelWindowsTest");
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->Show();
    ASSERT_TRUE(test::PumpUntil([this] { return !main_->AssistQueryRunning(); }));
  }
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
    RegDeleteKeyTree(HKEY_CURRENT_USER, L"Software\\OrvelWindowsTest");
  }
  // One recorded run of the changes, as the engine makes it (it records the
  // catalogue's title key, which the windows translate).
  std::wstring RecordRun(const wchar_t* issue, const wchar_t* title, const std::function<void()>& changes) {
    ChangeJournal journal;
    EXPECT_TRUE(journal.Begin(main_->JournalFolder(), issue, title));
    {
      JournalScope scope(&journal);
      changes();
    }
    Sleep(5);  // the next run gets a later name
    return journal.Finish();
  }
  std::wstring TaskManagerRun() {
    RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 1);
    return RecordRun(L"itTaskMgrDisabled", L"TaskMgrDisabled", [] {
      JournaledDeleteValue(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr");
      JournaledWriteString(HKEY_CURRENT_USER, kPolicies, L"Note", L"set by the repair");
    });
  }

  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
};

TEST_F(ChangeWindows, WhatChangedListsEveryChangeInPlainWordsAndClosesWithEsc) {
  const std::wstring run = TaskManagerRun();
  bool shown = false;
  main_->OnChangesWindowShown = [&](TFrmChanges& window) {
    shown = true;
    ASSERT_TRUE(test::MakeForeground(window));
    ASSERT_EQ(window.lvchanges.Count(), 2);
    EXPECT_EQ(window.lvchanges.Item(0).Caption,
              L"Removed value DisableTaskMgr = 1 from HKCU\\Software\\OrvelWindowsTest\\Policies\\System");
    EXPECT_EQ(window.lvchanges.Item(1).Caption,
              L"Added value Note = \"set by the repair\" to HKCU\\Software\\OrvelWindowsTest\\Policies\\System");
    EXPECT_EQ(window.lblrun.Caption().rfind(L"Cannot Open Task Manager  \u2013  ", 0), 0u) << window.lblrun.Caption();
    // The list has the keyboard and its label names it; items read out their sentences.
    EXPECT_EQ(GetFocus(), window.lvchanges.Handle());
    EXPECT_EQ(window.lvchanges.AccessibleSelf().name, window.lblhint.Caption());
    EXPECT_EQ(window.lvchanges.AccessibleChild(0).name, window.lvchanges.Item(0).Caption);
    test::TapKey(VK_TAB);
    EXPECT_EQ(window.FocusedControl(), &window.btnclose);
    test::TapKey(VK_ESCAPE);
    EXPECT_NE(window.ModalResult, mrNone) << "Esc closes the window";
    if (window.ModalResult == mrNone) window.Close();
  };
  main_->ShowChanges(run);
  EXPECT_TRUE(shown);
}

TEST_F(ChangeWindows, TheCompletionPageLinksToWhatTheRepairChangedOnlyWhenItChangedSomething) {
  main_->LastJournal = TaskManagerRun();
  main_->SwitchPage(pgCompleteNo);
  auto* page = static_cast<TFrmComplete*>(main_->Page(pgCompleteNo));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->lblchanges.Visible());
  EXPECT_TRUE(page->lblchanges.TabStop());
  bool shown = false;
  main_->OnChangesWindowShown = [&](TFrmChanges& window) {
    shown = window.lvchanges.Count() == 2;
    window.Close();
  };
  test::ClickAt(page->Handle(), test::CentreOf(page->lblchanges));
  EXPECT_TRUE(shown) << "the link opens the list of this run";

  main_->LastJournal.clear();
  main_->SwitchPage(pgHomeNo);
  main_->SwitchPage(pgCompleteNo);
  EXPECT_FALSE(page->lblchanges.Visible()) << "a repair that changed nothing has no link";
}

TEST_F(ChangeWindows, UndoAsksFirstWarnsOfALaterRunOnTheSamePlaceAndUndoesOnce) {
  const std::wstring first = TaskManagerRun();
  RecordRun(L"itRenewPC", L"Renew PC", [] { JournaledWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 5); });
  std::vector<std::wstring> asked;
  int answer = mrNo;
  bool shown = false;
  main_->OnUndoWindowShown = [&](TFrmUndo& window) {
    shown = true;
    window.AskForTest = [&](const std::wstring& text, int) {
      asked.push_back(text);
      return answer;
    };
    ASSERT_EQ(window.lvruns.Count(), 2);
    // Newest first, with the repair, its date and the number of changes.
    EXPECT_EQ(window.lvruns.Item(0).Caption.rfind(L"Renew PC", 0), 0u);
    EXPECT_NE(window.lvruns.Item(1).Caption.find(L"2 changes"), std::wstring::npos) << window.lvruns.Item(1).Caption;
    EXPECT_EQ(window.lvruns.AccessibleSelf().name, window.lblinfo.Caption());

    // The older run: a later one changed the same value, so the user is asked about that; No changes nothing.
    window.lvruns.SetItemIndex(1);
    window.btnundoClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(L"A later repair changed the same places since: Renew PC"), std::wstring::npos) << asked[0];
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), 5);

    // Yes: the run's changes go back, in reverse order, and the report says how many.
    answer = mrYes;
    window.btnundoClick();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], L"2 changes were put back.");
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), 1);
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kPolicies, L"Note"));
    EXPECT_NE(window.lvruns.Item(1).Caption.find(L"undone"), std::wstring::npos);
    EXPECT_FALSE(window.btnundo.Enabled()) << "an undone run cannot be undone again";
    // Even when asked, a second undo changes nothing more.
    RegWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 9);
    window.btnundoClick();
    EXPECT_EQ(asked.back(), L"This repair was undone already.");
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), 9);
    window.Close();
  };
  main_->ShowUndoWindow();
  EXPECT_TRUE(shown);
}

TEST_F(ChangeWindows, TheUndoWindowIsUsedByKeyboardFromTheSystemMenu) {
  TaskManagerRun();
  TMenuItem* undo = main_->pmsys.Items.Find(L"pmUndo");
  ASSERT_NE(undo, nullptr) << "the system menu has \"Undo a repair...\"";
  EXPECT_EQ(undo->Caption, L"Undo a repair\u2026");
  std::vector<std::wstring> asked;
  bool shown = false;
  main_->OnUndoWindowShown = [&](TFrmUndo& window) {
    shown = true;
    window.AskForTest = [&](const std::wstring& text, int) {
      asked.push_back(text);
      return mrYes;
    };
    ASSERT_TRUE(test::MakeForeground(window));
    EXPECT_EQ(GetFocus(), window.lvruns.Handle());
    test::TapKey(VK_TAB);
    EXPECT_EQ(window.FocusedControl(), &window.btnundo);
    test::TapKey(VK_TAB);
    EXPECT_EQ(window.FocusedControl(), &window.btnchanges);
    test::TapKey(VK_TAB);
    EXPECT_EQ(window.FocusedControl(), &window.btnclose);
    // Enter from the list undoes the selected run.
    window.lvruns.SetFocus();
    test::TapKey(VK_RETURN);
    ASSERT_EQ(asked.size(), 2u) << "the question and the report";
    EXPECT_EQ(asked[0].rfind(L"Undo the changes of \"Cannot Open Task Manager\" made on ", 0), 0u) << asked[0];
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 0), 1);
    test::TapKey(VK_ESCAPE);
    EXPECT_NE(window.ModalResult, mrNone) << "Esc closes the window";
    if (window.ModalResult == mrNone) window.Close();
  };
  undo->Click();
  EXPECT_TRUE(shown);
}

TEST_F(ChangeWindows, Screenshots) {
  const std::wstring run = TaskManagerRun();
  RecordRun(L"itRenewPC", L"Renew PC", [] {
    JournaledWriteInteger(HKEY_CURRENT_USER, kPolicies, L"DisableTaskMgr", 5);
    JournaledDeleteKeyTree(HKEY_CURRENT_USER, L"Software\\OrvelWindowsTest\\Policies");
  });
  const std::pair<const wchar_t*, const wchar_t*> languages[] = {{L"English", L"en"}, {L"German", L"de"}};
  for (auto [language, code] : languages) {
    main_->ChangeLanguage(language);
    main_->OnChangesWindowShown = [&](TFrmChanges& window) {
      ProcessMessages();
      const Bitmap32 picture = test::OverWindow(main_->Handle(), window.Handle());
      EXPECT_GT(test::ColourCount(picture), 64u);
      EXPECT_TRUE(test::SaveScreenshot(picture, code, L"what-changed"));
      window.Close();
    };
    main_->ShowChanges(run);
    main_->OnUndoWindowShown = [&](TFrmUndo& window) {
      ProcessMessages();
      const Bitmap32 picture = test::OverWindow(main_->Handle(), window.Handle());
      EXPECT_GT(test::ColourCount(picture), 64u);
      EXPECT_TRUE(test::SaveScreenshot(picture, code, L"undo-a-repair"));
      window.Close();
    };
    main_->ShowUndoWindow();
  }
}

}  // namespace
}  // namespace omk
