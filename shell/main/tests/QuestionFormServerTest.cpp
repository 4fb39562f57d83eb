// The question form against the real stand-in forum (run by
// with_devserver.sh, which gives its port in OMK_DEVSERVER_PORT and its data
// folder in OMK_DEVSERVER_DATA): a question with a screenshot is posted, its
// picture lands in the topic's folder on the server and the topic's page
// shows both.
#include "shell/main/tests/QuestionFormFixture.h"

#include <cstdlib>

#include "platform/http/HttpClient.h"
#include "platform/win/FileMd5.h"
#include "platform/win/FileSystem.h"

namespace omk {
namespace {

using namespace omk::test;

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

class StandInForum : public QuestionForm {
 protected:
  void SetUp() override {
    const char* port = std::getenv("OMK_DEVSERVER_PORT");
    ASSERT_NE(port, nullptr) << "run through with_devserver.sh";
    base_ = L"http://127.0.0.1:" + Wide(port) + L"/forum";
    Open(base_);
  }
  std::wstring base_;
};

TEST_F(StandInForum, AQuestionWithAScreenshotAppearsOnTheForum) {
  main_->Config.pass = L"Pw1";
  Page().SetScreenshot(Region(120, 80));
  const std::string digest = Md5FileHex(Page().ImagePath);
  ASSERT_EQ(digest.size(), 32u);
  Fill(L"wine_user", L"wine.user@example.org", L"Screen flickers", L"The screen flickers after login.");
  SubmitAndWait();
  ASSERT_EQ(main_->VisiblePage(), pgSubmittedNo) << (boxes_.empty() ? "" : "box shown");
  ASSERT_FALSE(main_->Questions->Items().empty());
  const int topic = main_->Questions->Items().back()->ID;
  EXPECT_GT(topic, 174) << "after the catalogue's own topics";

  // The stand-in stored the picture under the digest's name in the topic's folder.
  const char* data = std::getenv("OMK_DEVSERVER_DATA");
  ASSERT_NE(data, nullptr);
  std::wstring stored = L"Z:" + Wide(data) + L"/uploads/t" + std::to_wstring(topic) + L"/" + Wide(digest) + L".png";
  for (wchar_t& c : stored)
    if (c == L'/') c = L'\\';
  EXPECT_TRUE(IsRegularFile(stored));
  EXPECT_EQ(Md5FileHex(stored), digest);

  // Its page shows the title and the picture.
  HttpResult page = HttpGet(base_ + L"/index.php?/topic/" + std::to_wstring(topic) + L"-", {});
  ASSERT_FALSE(page.failed);
  EXPECT_NE(page.body.find("Screen flickers"), std::string::npos);
  EXPECT_NE(page.body.find(digest + ".png"), std::string::npos);

  // The same question again, without a picture, goes through once; the
  // duplicate guard stops the next.
  main_->SwitchPage(pgSubmitNo);
  Fill(L"wine_user", L"wine.user@example.org", L"Screen still flickers", L"Still.");
  SubmitAndWait();
  ASSERT_EQ(main_->VisiblePage(), pgSubmittedNo);
  main_->SwitchPage(pgSubmitNo);
  SubmitAndWait();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, L"Please do not keep submitting repeated topics.");

  // Another password for the same name is refused: the dialog asks again.
  main_->Config.pass = L"wrong";
  Fill(L"wine_user", L"wine.user@example.org", L"Third", L"Third time.");
  SendMessageW(Page().mmo1.Handle(), WM_CHAR, L'!', 0);  // an edit: the guard is lifted
  OnDialog = [&](TQuestionDialog& dialog) { PostMessageW(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); };
  SubmitAndWait();
  EXPECT_EQ(dialogs_, std::vector<std::wstring>{L"FrmRePass"});
}

}  // namespace
}  // namespace omk
