// The main window as a screen reader finds it from another process: the
// probe walks the accessible tree (AccessibleChildren) while this process
// answers, and every tile and button of the shown page must be there with
// role, name and state, and no internal control name anywhere.
#include <winsock2.h>
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/main/tests/ShownMainWindow.h"
#include "shell/main/uHome.h"
#include "shell/main/uProblem.h"

namespace omk {
namespace {

using namespace omk::test;

// One line of the probe's output: depth below the client object (which is 0), the accessible role,
// the state bits and the name, which may be empty.
struct Node {
  int depth = 0;
  long role = 0;
  unsigned long state = 0;
  std::wstring name;
};

// Runs the out-of-process probe against the shown main window and checks what it found; the names
// that must never be heard come from the window's own component tree.
class AccessibleTree : public ShownMainWindow {
 protected:
  // Runs the probe on the main window and reads what it found; empty when it failed.
  std::vector<Node> Probe() {
    // The old output file is deleted first, so a probe that fails to write leaves nothing stale to
    // be read as its answer.
    const std::wstring out = install_.Program().Path() + L"tree.txt";
    DeleteFileW(out.c_str());
    // The handle goes as decimal text, as the probe parses its first argument; the output path is
    // quoted because the folder may hold spaces.
    UniqueHandle process = Launch(WinePath(OMK_ACCESS_PROBE_LINUX),
                                  std::to_wstring(reinterpret_cast<INT_PTR>(main_->Handle())) + L" \"" + out + L"\"");
    if (!process) return {};
    // This thread answers the probe's calls: it keeps handling messages.
    HANDLE h = process.Get();
    // The probe's accessibility calls are answered through this thread's messages, so the wait
    // wakes on any input or every 100 ms to handle them. A plain blocking wait would leave the
    // probe hanging until the 60-second limit.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000;) {
      if (MsgWaitForMultipleObjects(1, &h, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0) break;
      ProcessMessages();
    }
    // Starts at 1 so that a failed query fails the expectation. A probe still running after the
    // limit reports STILL_ACTIVE, not 0, and fails it too.
    DWORD code = 1;
    GetExitCodeProcess(h, &code);
    EXPECT_EQ(code, 0u) << "the probe did not finish";
    std::wstring text = FileText(install_.Program(), L"tree.txt");
    std::vector<Node> nodes;
    std::wistringstream lines(text);
    for (std::wstring line; std::getline(lines, line);) {
      std::wistringstream fields(line);
      Node n;
      std::wstring state;
      // Each line is depth, role, state and name, separated by tabs. The state is read as one word
      // and parsed as hex, so "100000" gives 0x100000.
      fields >> n.depth >> n.role >> state;
      n.state = std::wcstoul(state.c_str(), nullptr, 16);
      // The name is the whole rest of the line after the third tab, so names holding spaces stay
      // whole.
      if (fields.get() == L'\t') std::getline(fields, n.name);
      nodes.push_back(n);
    }
    return nodes;
  }
  // Every component name of the window and its pages.
  std::set<std::wstring> InternalNames() const {
    std::set<std::wstring> names;
    // Walks Components() depth first from the main window, so the pages and every control on them
    // are collected too.
    std::vector<const TComponent*> todo{main_.get()};
    while (!todo.empty()) {
      const TComponent* c = todo.back();
      todo.pop_back();
      names.insert(c->Name());
      for (const TComponent* child : c->Components()) todo.push_back(child);
    }
    return names;
  }
  // Returns the first node with exactly this name and role, or null when none matches.
  static const Node* Find(const std::vector<Node>& nodes, const std::wstring& name, long role) {
    for (const Node& n : nodes)
      if (n.name == name && n.role == role) return &n;
    return nullptr;
  }
  void ExpectNoInternalName(const std::vector<Node>& nodes) {
    const std::set<std::wstring> internal = InternalNames();
    for (const Node& n : nodes) {
      EXPECT_EQ(internal.count(n.name), 0u) << "an internal name is heard: " << std::string(n.name.begin(), n.name.end());
      EXPECT_FALSE(n.state & STATE_SYSTEM_INVISIBLE) << std::string(n.name.begin(), n.name.end());
    }
  }
};

TEST_F(AccessibleTree, HomePageTilesAndButtonsAreReachedFromTheTopWithRoleNameAndState) {
  std::vector<Node> nodes = Probe();
  // More than 20 lines shows the walk went down past the client object into the pages and their
  // tiles.
  ASSERT_GT(nodes.size(), 20u);
  EXPECT_EQ(nodes[0].depth, 0);
  EXPECT_EQ(nodes[0].role, ROLE_SYSTEM_CLIENT);
  EXPECT_NE(Find(nodes, L"Orvel Mendkit", ROLE_SYSTEM_TITLEBAR), nullptr);
  for (const wchar_t* button : {L"Menu", L"Minimize", L"Close", L"Seek Answers"})
    EXPECT_NE(Find(nodes, button, ROLE_SYSTEM_PUSHBUTTON), nullptr) << std::string(button, button + wcslen(button));
  for (const wchar_t* link : {L"Orvelsoft", L"Check new version", L"Like it"}) {
    const Node* n = Find(nodes, link, ROLE_SYSTEM_LINK);
    ASSERT_NE(n, nullptr) << std::string(link, link + wcslen(link));
    EXPECT_TRUE(n->state & STATE_SYSTEM_FOCUSABLE);
  }
  auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
  const Node* list = Find(nodes, home.lblhint.Caption(), ROLE_SYSTEM_LIST);
  ASSERT_NE(list, nullptr) << "the tiles are named by the heading above them";
  // Depth 2 or more: between the client (0) and the list lie at least the work panel and the page.
  EXPECT_GE(list->depth, 2) << "reached through the work panel and the page";
  int offscreen = 0;
  const SIZE view = home.lv.ClientPixelSize();
  for (int i = 0; i < home.lv.Count(); ++i) {
    const Node* tile = Find(nodes, home.lv.Item(i).Caption, ROLE_SYSTEM_LISTITEM);
    ASSERT_NE(tile, nullptr) << i;
    EXPECT_EQ(tile->depth, list->depth + 1);
    const RECT r = home.lv.ItemRect(i);
    // A tile is out of view only when it lies wholly above or wholly below the list's client area.
    // A partly visible tile must not be marked offscreen.
    const bool outOfView = r.bottom <= 0 || r.top >= view.cy;
    EXPECT_EQ((tile->state & STATE_SYSTEM_OFFSCREEN) != 0, outOfView) << i;
    offscreen += outOfView;
  }
  EXPECT_GT(offscreen, 0) << "some tiles lie below the list's view";
  ExpectNoInternalName(nodes);
}

TEST_F(AccessibleTree, ProblemPageButtonsAndScreenshotsAreReached) {
  // The problem page is shown for the first issue. Its screenshots are then listed under the title
  // and named by number from 1.
  TFixObject* issue = main_->FixHelper()->IssueAt(0);
  ASSERT_NE(issue, nullptr);
  main_->CurrentIssue = issue;
  main_->SwitchPage(pgProblemNo);
  ProcessMessages();
  std::vector<Node> nodes = Probe();
  for (const wchar_t* button : {L"Back", L"Fix Now"})
    EXPECT_NE(Find(nodes, button, ROLE_SYSTEM_PUSHBUTTON), nullptr) << std::string(button, button + wcslen(button));
  auto& problem = *static_cast<TFrmProblem*>(main_->Page(pgProblemNo));
  EXPECT_NE(Find(nodes, problem.lbltitle.Caption(), ROLE_SYSTEM_LIST), nullptr) << "the screenshots named by the title";
  for (int i = 0; i < problem.lv.Count(); ++i)
    EXPECT_NE(Find(nodes, std::to_wstring(i + 1), ROLE_SYSTEM_LISTITEM), nullptr) << i;
  // The home page is hidden now, so none of its controls may appear in the tree.
  EXPECT_EQ(Find(nodes, L"Seek Answers", ROLE_SYSTEM_PUSHBUTTON), nullptr) << "the hidden home page is not there";
  ExpectNoInternalName(nodes);
}

}  // namespace
}  // namespace omk
