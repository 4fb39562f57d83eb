// The question form's post and picture upload against every way a forum
// server can let it down: the page answers messages throughout, the wait
// ends in the failure the user is shown, My questions gets nothing it
// should not, and the screenshot's PNG copy stays whole.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Bitmap32.h"
#include "controls/Form.h"
#include "forum/QuestionHost.h"
#include "forum/uSubmit.h"
#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/ProbedRequest.h"
#include "platform/tests/win/TempFolder.h"
#include "platform/win/FileSystem.h"
#include "platform/win/TextFile.h"
#include "platform/win/WorkerThread.h"

namespace omk {
namespace {

using test::HostileCase;
using test::HostileServer;
using test::Misbehaviour;

// The main window as the question form sees it, recording what the form
// asks of it.
class RecordingHost : public TQuestionHost {
 public:
  RecordingHost(std::wstring dataFolder, std::wstring forumBase) : dataFolder_(std::move(dataFolder)) {
    forum_.forumBase = std::move(forumBase);
    forum_.accessKey = L"0123456789abcdef0123456789abcdef";
    forum_.fallbackPassword = L"Fallback1";
  }
  std::wstring Text(const std::wstring&, const std::wstring&, const std::wstring& english) const override {
    return english;
  }
  void TranslateWindow(TForm&, const std::wstring&, bool) override {}
  int ShowMsgBox(const std::wstring& text, const std::wstring&, int, int) override {
    shown.push_back(text);
    return 1;
  }
  void SwitchPage(int page) override { pages.push_back(page); }
  HWND MainHandle() const override { return nullptr; }
  std::wstring& SavedUserName() override { return user_; }
  std::wstring& SavedEmail() override { return email_; }
  std::wstring& SavedPassword() override { return password_; }
  std::wstring DataFolder() const override { return dataFolder_; }
  ForumConstants Forum() const override { return forum_; }
  void AddQuestion(const std::wstring&, int topicId) override { questions.push_back(topicId); }
  std::wstring LastQuestionAddress() const override { return L""; }

  std::vector<std::wstring> shown;
  std::vector<int> pages;
  std::vector<int> questions;

 private:
  std::wstring dataFolder_;
  ForumConstants forum_;
  std::wstring user_ = L"ann", email_ = L"ann@example.org", password_ = L"Secret1";
};

struct Outcome {
  std::vector<std::wstring> shown;
  std::vector<int> pages;
  std::vector<int> questions;
  bool pictureKept = false;  // the PNG copy is there, byte for byte as written
};

class QuestionFormHostile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(UiThread::Attach()); }
  void TearDown() override { UiThread::Detach(); }

  // Fills the form with a question and a screenshot, submits it to server
  // and waits, probing the page, until the wait has ended.
  Outcome Submit(HostileServer& server) {
    Outcome out;
    RecordingHost host(data_.Path(), server.Url("/forum"));
    TFrmSubmit page(host, nullptr, nullptr);
    page.Show();
    page.edttitle.SetText(L"Sound is gone");
    page.mmo1.SetText(L"No sound since yesterday.");
    page.SetScreenshot(Bitmap32(40, 30, ArgbOf(255, 30, 90, 160)));
    std::string picture;
    EXPECT_TRUE(LoadFileBytes(page.ImagePath, picture));
    EXPECT_FALSE(picture.empty());
    const std::wstring path = page.ImagePath;

    test::RunProbed(
        server, page.Handle(),
        [&] {
          page.btnsubmitClick();
          EXPECT_TRUE(page.Waiting());
        },
        [&] { return !page.Waiting(); });

    out.shown = host.shown;
    out.pages = host.pages;
    out.questions = host.questions;
    std::string after;
    out.pictureKept = LoadFileBytes(path, after) && after == picture;
    DeleteFileW(path.c_str());
    return out;
  }

  TempFolder data_;
};

const test::ReplyBodies kPostBodies = {
    R"({"msg":"post_topic_complete","topic_id":7,"store_directory":""})",
    "<html><body>Forum is down for maintenance</body></html>",
    R"({"msg":"post_topic_complete","topic_id":[7],"store_directory":{"dir":"t7"}})",
};

TEST_F(QuestionFormHostile, APostThatFailsEndsTheWaitWithPostWrongAndRecordsNothing) {
  for (const HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.kind, kPostBodies);
    ASSERT_TRUE(server.Listening());
    const Outcome out = Submit(server);
    EXPECT_EQ(out.shown, std::vector<std::wstring>{L"Post Wrong"});
    EXPECT_TRUE(out.pages.empty());
    EXPECT_TRUE(out.questions.empty());
    EXPECT_TRUE(out.pictureKept);
  }
}

const test::ReplyBodies kUploadBodies = {
    R"({"msg":"upload_image_complete"})",
    "<html><body>Forum is down for maintenance</body></html>",
    R"({"msg":["upload_image_complete"]})",
};

TEST_F(QuestionFormHostile, AnUploadThatFailsKeepsTheTopicAndThePicture) {
  const std::string posted = R"({"msg":"post_topic_complete","topic_id":7,"store_directory":"t7"})";
  for (const HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.kind, kUploadBodies, {posted});
    ASSERT_TRUE(server.Listening());
    const Outcome out = Submit(server);
    // The topic was recorded before the upload began, whatever became of it.
    EXPECT_EQ(out.questions, std::vector<int>{7});
    if (c.kind == Misbehaviour::WrongTypes) {
      // Any JSON object ends an upload: its message is not read.
      EXPECT_TRUE(out.shown.empty());
      EXPECT_EQ(out.pages, std::vector<int>{kSubmittedPage});
      continue;
    }
    EXPECT_EQ(out.shown, std::vector<std::wstring>{L"Upload Photo Wrong"});
    EXPECT_TRUE(out.pages.empty());
    EXPECT_TRUE(out.pictureKept);
  }
}

}  // namespace
}  // namespace omk
