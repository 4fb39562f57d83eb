// The question form in the real main window against a scripted forum: the
// checks and their messages in order, what a post sends, each reply of the
// forum, a dead and a silent server, the password dialog and the notice.
#include "shell/main/tests/QuestionFormFixture.h"

#include <map>
#include <optional>

#include "controls/Canvas32.h"
#include "controls/Picture.h"
#include "forum/uNotice.h"
#include "forum/uRePass.h"
#include "platform/Md5.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/RequestBodyParser.h"
#include "platform/win/Clipboard.h"
#include "platform/win/FileMd5.h"
#include "platform/win/FileSystem.h"
#include "shell/main/MainQuestionHost.h"

namespace omk {
namespace {

using namespace omk::test;

const char kComplete42[] = R"({"msg":"post_topic_complete","topic_id":42,"store_directory":""})";

std::string Narrow(const std::wstring& w) {
  std::string out;
  for (wchar_t c : w) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// Widens each byte to one wchar_t without any decoding. The strings widened here are hex digests
// and ASCII field values.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The form fields of a request as the server received them.
std::map<std::string, std::string> FieldsOf(const std::string& request) {
  std::map<std::string, std::string> fields;
  // BodyOf takes the body of the raw request, and ParseFormBody yields an optional list of name
  // and value pairs. When parsing fails the map stays empty, so a lookup then gives an empty
  // string and the test does not stop.
  auto parsed = ParseFormBody(BodyOf(request));
  // A name that occurs twice keeps its last value, because each assignment overwrites the earlier
  // one.
  if (parsed)
    for (auto& [name, value] : *parsed) fields[name] = value;
  return fields;
}

// The PNG files of a folder, by name.
std::vector<std::wstring> PngFilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  // The folder must end in a backslash, because the pattern is appended directly. When nothing
  // matches, FindFirstFileW returns INVALID_HANDLE_VALUE and the empty list is returned.
  HANDLE h = FindFirstFileW((folder + L"*.png").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  // The first match is already in found, so the do-while records it before asking for the next
  // one. The order is whatever the file system returns.
  do names.push_back(found.cFileName);
  while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

// The LocalHttpServer member is constructed before SetUp runs, so its port is known when Open
// builds the test install whose help forum is that address.
class ScriptedForum : public QuestionForm {
 protected:
  void SetUp() override {
    // Without a listening server every test would only see connection failures, so SetUp stops
    // here first.
    ASSERT_TRUE(server_.Listening());
    Open(ForumBase());
  }
  std::wstring ForumBase() const { return L"http://127.0.0.1:" + std::to_wstring(server_.Port()); }
  // Every request the server has received so far, as raw text in arrival order.
  std::vector<std::string> Posts() const { return server_.Requests(); }

  LocalHttpServer server_;
};

TEST_F(ScriptedForum, EachCheckInOrderWithItsMessage) {
  // With no stored password, the first Submit that gets past the repeated-topic guard makes one
  // up. The end of this test expects it to be six characters long.
  main_->Config.pass.clear();
  struct Case {
    const char* name;
    bool guard;
    std::wstring user, email, title, description;
    const wchar_t* key;  // in section "Message"
    const wchar_t* english;
  } cases[] = {
      {"repeated topic", true, L"", L"", L"", L"", L"SameContext", L"Please do not keep submitting repeated topics."},
      {"empty name", false, L"  ", L"", L"", L"", L"EmptyName", L"Name Empty"},
      {"blank in name", false, L"ann b", L"", L"", L"", L"WrongName", L"Name Hava Wrong word"},
      {"@ in name", false, L"ann@x", L"ann@example.org", L"T", L"D", L"WrongName", L"Name Hava Wrong word"},
      {"empty e-mail", false, L"ann", L" ", L"", L"", L"EmptyEmail", L"Email Empty"},
      {"invalid e-mail", false, L"ann", L"a@example.org", L"", L"", L"InvalidEmail", L"Invalid email address"},
      {"empty title", false, L"ann", L"ann@example.org", L" ", L"", L"EmptyTitle", L"Title Empty"},
      {"empty description", false, L"ann", L"ann@example.org", L"Slow", L" \r\n ", L"EmptyDesc", L"Desc Empty"},
  };
  // Each case fills all four fields afresh and expects exactly one box. Each case passes every
  // earlier check and fails only its own, so the cases follow the order of the checks. For
  // example, "ann@x" with a valid e-mail still fails on the name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first case sets the guard, so the repeated-topic message comes before any field is
    // checked, even though every field is empty.
    Page().DuplicateGuard = c.guard;
    Fill(c.user, c.email, c.title, c.description);
    // Cleared before each Submit so that the count covers only this case's box.
    boxes_.clear();
    SubmitAndWait();
    ASSERT_EQ(boxes_.size(), 1u);
    // The text of the language file in use (English), its built-in default otherwise.
    EXPECT_EQ(boxes_[0].text, Translate(L"Message", c.key, c.english));
    EXPECT_EQ(boxes_[0].caption, L"Information");
    // A failed check must leave Submit usable again.
    EXPECT_TRUE(Page().btnsubmit.Enabled());
  }
  EXPECT_TRUE(Posts().empty()) << "nothing is sent while a check fails";
  // A name that passed its checks is kept even though a later check failed,
  // and so is the password made up at the first Submit past the guard.
  EXPECT_EQ(main_->Config.user_name, L"ann");
  EXPECT_EQ(main_->Config.user_email, L"ann@example.org");
  EXPECT_EQ(main_->Config.pass.size(), 6u);
}

TEST_F(ScriptedForum, APostWithoutScreenshotSendsItsTextsAndShowsTheNoticeOnce) {
  // The single post gets the completion reply for topic 42.
  server_.SetOkReply(kComplete42);
  // Cleared so that Submit makes up the password whose pattern is checked below.
  main_->Config.pass.clear();
  std::wstring noticePassword, noticeUser, noticeAddress;
  // Reads the three labels of the notice before the clicks, while the dialog is still on screen.
  OnDialog = [&](TQuestionDialog& dialog) {
    auto& notice = static_cast<TFrmNotice&>(dialog);
    noticeAddress = notice.lblurl.Caption();
    noticeUser = notice.lbluser.Caption();
    noticePassword = notice.lblpwd.Caption();
    // Clicking the password copies it.
    ClickIn(notice.Handle(), notice.lblpwd);
    // The click gave the password link the keyboard focus, where Enter would
    // copy it again: OK is pressed with the mouse.
    ClickIn(notice.Handle(), notice.btnok);
  };
  // With the system-information box cleared, post_sysinfo is expected to hold only the two empty
  // lines.
  Page().cksysinfo.SetChecked(false);
  // Blanks around the name and the title. The post sends both trimmed. The notice shows the name
  // as typed, and My questions keeps the title with its trailing blank.
  Fill(L" ann_b ", L"ann@example.org", L"Sound is gone ", L"No sound.");
  SubmitAndWait();

  ASSERT_EQ(Posts().size(), 1u);
  auto fields = FieldsOf(Posts()[0]);
  EXPECT_EQ(fields["username"], "ann_b");
  EXPECT_EQ(fields["topic_title"], "Sound is gone");
  EXPECT_EQ(fields["post_content"], "No sound.\r\n\r\n\r\n") << "the line's own break and the two empty lines";
  EXPECT_EQ(fields["post_sysinfo"], "\r\n\r\n") << "only the two empty lines with the box cleared";
  EXPECT_EQ(fields.count("image"), 0u);
  const std::wstring password = main_->Config.pass;
  ASSERT_EQ(password.size(), 6u);
  EXPECT_EQ(fields["password"], Narrow(password));
  // Checks the made-up password's pattern. Positions 0, 2 and 4 must be capital letters and
  // positions 1, 3 and 5 digits, as in K4B7Q1.
  for (size_t i = 0; i < 6; i += 2) {
    EXPECT_TRUE(iswupper(password[i])) << Narrow(password);
    EXPECT_TRUE(iswdigit(password[i + 1])) << Narrow(password);
  }
  // The description box shows the two lines Submit added.
  EXPECT_EQ(Page().mmo1.Text(), L"No sound.\r\n\r\n");

  // The notice must be the only dialog shown during the post.
  ASSERT_EQ(dialogs_, std::vector<std::wstring>{L"FrmNotice"});
  EXPECT_EQ(noticePassword, password);
  EXPECT_EQ(noticeUser, L" ann_b ");
  EXPECT_EQ(noticeAddress, ForumBase() + L"/index.php?/topic/42-");
  // The click on the password label in the notice must have put the password on the clipboard.
  EXPECT_EQ(ClipboardText(main_->Handle()), password);
  EXPECT_TRUE(boxes_.empty());

  // The submitted page shows the topic, which My questions now holds.
  ASSERT_EQ(main_->VisiblePage(), pgSubmittedNo);
  auto& submitted = *static_cast<TFrmSubmitted*>(main_->Page(pgSubmittedNo));
  EXPECT_EQ(submitted.lblurl.Caption(), noticeAddress);
  ASSERT_FALSE(main_->Questions->Items().empty());
  EXPECT_EQ(main_->Questions->Items().back()->ID, 42);
  EXPECT_EQ(main_->Questions->Items().back()->Title, L"Sound is gone ");
  std::wstring favourite;
  // Replaced so that the favourite button only records the address. Returning true reports
  // success.
  submitted.AddFavorite = [&](const std::wstring& address) {
    favourite = address;
    return true;
  };
  ClickIn(submitted.Handle(), submitted.btnfavorite);
  EXPECT_EQ(favourite, noticeAddress);
  // The address label opens the address through the shell call, which the fixture records in
  // opened_.
  ClickIn(submitted.Handle(), submitted.lblurl);
  ASSERT_FALSE(opened_.empty());
  EXPECT_EQ(opened_.back(), noticeAddress);

  // Back on the form, Submit before typing anything is the repeated topic.
  main_->SwitchPage(pgSubmitNo);
  // Showing the form again starts with an empty description box.
  EXPECT_TRUE(Page().mmo1.Text().empty());
  SubmitAndWait();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, L"Please do not keep submitting repeated topics.");
  // The guard stopped the second Submit before anything was sent.
  EXPECT_EQ(Posts().size(), 1u);
  // Typing into the description lifts the guard; the notice is not shown again.
  SendMessageW(Page().mmo1.Handle(), WM_CHAR, L'x', 0);
  EXPECT_FALSE(Page().DuplicateGuard);

  // At exit the made-up password is stored protected.
  main_.reset();
  // Config.ini is read as UTF-16 text after the window has been destroyed. The plain password must
  // not appear in it, only a value with the dpapi1: prefix.
  const std::wstring config = Utf16Text(install_->ReadData(L"Config.ini"));
  EXPECT_EQ(config.find(password), std::wstring::npos);
  EXPECT_NE(config.find(L"Pass=dpapi1:"), std::wstring::npos);
  // A second main window started from the same install must read the protected value back as the
  // same password, together with the trimmed user name.
  TFrmOMKMain again(install_->Start());
  EXPECT_EQ(again.Config.pass, password);
  EXPECT_EQ(again.Config.user_name, L"ann_b");
}

TEST_F(ScriptedForum, PasswordErrorAsksAgainAndPostsWithTheNewValues) {
  // The first reply reports a wrong password. The dialog handler switches the server to the
  // completion reply before pressing OK, so the repeated post succeeds.
  server_.SetOkReply(R"({"msg":"password_error"})");
  main_->Config.pass = L"old-pass";
  bool masked = false;
  OnDialog = [&](TQuestionDialog& dialog) {
    auto& again = static_cast<TFrmRePass&>(dialog);
    // EM_GETPASSWORDCHAR returns zero when the edit shows its text plainly.
    masked = SendMessageW(again.edtpwd.Handle(), EM_GETPASSWORDCHAR, 0, 0) != 0;
    EXPECT_EQ(again.edtuser.Text(), L"ann");
    again.edtuser.SetText(L"ann2");
    // A leading blank and an inner blank show that the new password is sent and stored untrimmed.
    again.edtpwd.SetText(L" n3w pass");
    server_.SetOkReply(kComplete42);
    // Enter in the password box is OK.
    PostMessageW(again.edtpwd.Handle(), WM_KEYDOWN, VK_RETURN, 0);
  };
  Fill(L"ann", L"ann@example.org", L"Printer", L"It does not print.");
  SubmitAndWait();
  // The new Submit runs once the dialog has closed, with every check again.
  ASSERT_TRUE(PumpUntil([&] { return main_->VisiblePage() == pgSubmittedNo; }));
  EXPECT_TRUE(masked) << "the password is masked";
  EXPECT_EQ(dialogs_, std::vector<std::wstring>{L"FrmRePass"});
  auto posts = Posts();
  // Two posts are expected: the refused one with the old password, and the repeated one with the
  // values from the dialog.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(FieldsOf(posts[0])["password"], "old-pass");
  EXPECT_EQ(FieldsOf(posts[1])["username"], "ann2");
  EXPECT_EQ(FieldsOf(posts[1])["password"], " n3w pass") << "as typed";
  EXPECT_EQ(main_->Config.pass, L" n3w pass");
  EXPECT_EQ(main_->Config.user_name, L"ann2");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ScriptedForum, CancelInThePasswordDialogLeavesThePage) {
  server_.SetOkReply(R"({"msg":"password_error"})");
  // Escape cancels the password dialog.
  OnDialog = [&](TQuestionDialog& dialog) { PostMessageW(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); };
  Fill(L"ann", L"ann@example.org", L"Printer", L"It does not print.");
  SubmitAndWait();
  // The extra pass lets the dialog finish closing before the page is inspected.
  ProcessMessages();
  // Cancelling sends nothing beyond the first, refused post.
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);
  EXPECT_TRUE(Page().btnsubmit.Enabled());
}

TEST_F(ScriptedForum, EveryOtherReplyReleasesThePageWithItsMessage) {
  struct Case {
    // Full HTTP response bytes. Most cases wrap a body with OkReplyBytes. The last two are written
    // out: a server error, and a body shorter than its Content-Length.
    std::string raw;
    const wchar_t* text;
    const wchar_t* caption;
  } cases[] = {
      {OkReplyBytes(R"({"msg":"email_error"})"), L"Wrong Email Address", L"Information"},
      {OkReplyBytes(R"({"msg":"email_has_been_registered"})"), L"Email Exists", L"Information"},
      {OkReplyBytes(R"({"msg":"post_topic_error"})"), L"Post Wrong", L"Error"},
      {OkReplyBytes(R"({"msg":"something_new"})"), L"Post Wrong", L"Error"},
      {OkReplyBytes(R"({"msg":"post_topic_complete"})"), L"Post Wrong", L"Error"},  // no topic id
      {OkReplyBytes(""), L"Post Wrong", L"Error"},
      {OkReplyBytes("<html>busy</html>"), L"Post Wrong", L"Error"},
      {OkReplyBytes("[1,2]"), L"Post Wrong", L"Error"},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", L"Post Wrong", L"Error"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"msg\":", L"Post Wrong", L"Error"},  // cut off
  };
  // Only the two e-mail replies give an Information box. Every other reply gives "Post Wrong" as
  // an Error: an unknown message, a completion without topic_id, an empty body, HTML, a JSON
  // array, a 500 and a cut-off body. Each time the page must be fully released.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    server_.SetReply(c.raw);
    Fill(L"ann", L"ann@example.org", L"Printer", L"It does not print.");
    boxes_.clear();
    SubmitAndWait();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.text);
    EXPECT_EQ(boxes_[0].caption, c.caption);
    EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);
    EXPECT_TRUE(Page().btnsubmit.Enabled());
    EXPECT_FALSE(Page().whint1.Showing());
    EXPECT_FALSE(Page().DuplicateGuard);
  }
  // No reply in the list recorded a question.
  EXPECT_TRUE(main_->Questions->Items().empty());
}

TEST_F(ScriptedForum, ADeadServerReleasesThePage) {
  // After the window was opened against the scripted server, the help forum is pointed at a port
  // nothing listens on. The test expects the connection failure to give the same Post Wrong error.
  main_->Servers.help_forum = L"http://127.0.0.1:" + std::to_wstring(UnusedPort());
  Fill(L"ann", L"ann@example.org", L"Printer", L"It does not print.");
  SubmitAndWait();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, L"Post Wrong");
  EXPECT_EQ(boxes_[0].caption, L"Error");
  EXPECT_TRUE(Page().btnsubmit.Enabled());
}

TEST_F(ScriptedForum, ASilentServerEndsTheWaitAfterTheTimeOut) {
  // The hint is up and Submit disabled while the forum keeps silent; the
  // time-out (shortened here) releases the page, and the request's own
  // failure later is not shown again.
  server_.SetStallingReply("");
  // 1500 ms is well under the 5 s read time-out, so the page's own timer fires first.
  Page().tmrtimeout.SetInterval(1500);
  Fill(L"ann", L"ann@example.org", L"Printer", L"It does not print.");
  // Clicked directly instead of calling SubmitAndWait, which would pump until the page is idle and
  // so miss the waiting state.
  ClickIn(Page().pnlbottom.Handle(), Page().btnsubmit);
  // Waiting for the server's record of the request makes sure the page is inside its wait before
  // its state is checked.
  ASSERT_TRUE(PumpUntil([&] { return !Posts().empty(); }));
  EXPECT_TRUE(Page().Waiting());
  EXPECT_FALSE(Page().btnsubmit.Enabled());
  EXPECT_TRUE(Page().whint1.Showing());
  ASSERT_TRUE(PumpUntil([&] { return !boxes_.empty(); }));
  EXPECT_EQ(boxes_[0].text, L"Submission timeout! Please check your connection and try it later.");
  EXPECT_EQ(boxes_[0].caption, L"Error");
  EXPECT_TRUE(Page().btnsubmit.Enabled());
  EXPECT_FALSE(Page().whint1.Showing());
  // The request's read time-out (5 s) passes.
  const ULONGLONG until = GetTickCount64() + 6000;
  PumpUntil([&] { return GetTickCount64() > until; });
  // The late failure of the request must not have added a second box.
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(ScriptedForum, AScreenshotIsPostedByItsDigestAndUploadedAfterTheTopicIsRecorded) {
  // Two replies queued in order. The first answers the topic post with store directory t9, the
  // second answers the upload.
  server_.QueueReplies({OkReplyBytes(R"({"msg":"post_topic_complete","topic_id":9,"store_directory":"t9"})"),
                        OkReplyBytes(R"({"msg":"upload_image_complete"})")});
  main_->Config.pass = L"pw";
  // The test expects this to write a PNG into the data folder, named by the MD5 digest of that
  // file. ImageName holds the digest without the extension.
  Page().SetScreenshot(Region(100, 50));
  const std::wstring png = Page().ImagePath;
  ASSERT_TRUE(IsRegularFile(png));
  const std::string digest = Md5FileHex(png);
  EXPECT_EQ(Page().ImageName, Wide(digest));
  EXPECT_EQ(png, install_->DataFolder() + Wide(digest) + L".png");
  EXPECT_TRUE(Page().lbldelete.Visible());
  // Only the digest's copy is left in the data folder.
  EXPECT_TRUE(PngFilesIn(install_->DataFolder()) == std::vector<std::wstring>{Wide(digest) + L".png"});

  Fill(L"ann", L"ann@example.org", L"Blue screen", L"See the picture.");
  SubmitAndWait();
  auto requests = Posts();
  // Two requests are expected: first the topic post that names the image, then the multipart
  // upload.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(FieldsOf(requests[0])["image"], digest + ".png");
  // The multipart boundary is taken from the upload request's Content-Type header.
  const std::string boundary = BoundaryOf(HeaderOf(requests[1], "Content-Type"));
  auto parts = ParseMultipartBody(BodyOf(requests[1]), boundary);
  ASSERT_TRUE(parts);
  const ParsedPart* file = nullptr;
  // If several parts are named upload_image, the last one is the one checked.
  for (const ParsedPart& part : *parts)
    if (part.name == "upload_image") file = &part;
  ASSERT_TRUE(file);
  EXPECT_EQ(file->fileName, digest + ".png");
  EXPECT_EQ(Md5Hex(file->data), digest);
  // A store_directory part, when sent, must carry the directory given in the first reply.
  for (const ParsedPart& part : *parts)
    if (part.name == "store_directory") EXPECT_EQ(part.data, "t9");
  EXPECT_FALSE(IsRegularFile(png)) << "the PNG is gone after the upload";
  EXPECT_EQ(main_->VisiblePage(), pgSubmittedNo);
  EXPECT_EQ(main_->Questions->Items().back()->ID, 9);
  EXPECT_FALSE(Page().DuplicateGuard) << "the guard is for posts without a picture";
}

TEST_F(ScriptedForum, AFailedUploadKeepsTheRecordedTopicThePageAndThePng) {
  // The second queued reply, a 500, makes the upload fail after the topic post succeeded.
  server_.QueueReplies({OkReplyBytes(R"({"msg":"post_topic_complete","topic_id":9,"store_directory":"t9"})"),
                        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
  main_->Config.pass = L"pw";
  Page().SetScreenshot(Region(30, 20));
  const std::wstring png = Page().ImagePath;
  Fill(L"ann", L"ann@example.org", L"Blue screen", L"See the picture.");
  SubmitAndWait();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, L"Upload Photo Wrong");
  EXPECT_EQ(boxes_[0].caption, L"Error");
  ASSERT_EQ(main_->Questions->Items().size(), 1u) << "recorded before the upload started";
  EXPECT_EQ(main_->Questions->Items()[0]->ID, 9);
  // The PNG file survives a failed upload, unlike after a completed one.
  EXPECT_TRUE(IsRegularFile(png));
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);
  EXPECT_TRUE(Page().btnsubmit.Enabled());
}

// The bytes of a small JPEG file, which the next test writes to disk.
const char kJpeg[] =
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
    "\x00\x03\x02\x02\x03\x02\x02\x03\x03\x03\x03\x04\x03\x03\x04\x05\x08\x05\x05\x04\x04\x05\x0a\x07"
    "\x07\x06\x08\x0c\x0a\x0c\x0c\x0b\x0a\x0b\x0b\x0d\x0e\x12\x10\x0d\x0e\x11\x0e\x0b\x0b\x10\x16\x10"
    "\x11\x13\x14\x15\x15\x15\x0c\x0f\x17\x18\x16\x14\x18\x12\x14\x15\x14\xff\xdb\x00\x43\x01\x03\x04"
    "\x04\x05\x04\x05\x09\x05\x05\x09\x14\x0d\x0b\x0d\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
    "\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
    "\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\xff\xc0\x00\x11\x08\x00\x09\x00\x0c\x03"
    "\x01\x11\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x16\x00\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x02\x07\xff\xc4\x00\x27\x10\x00\x01\x00\x04\x0f\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x02\x03\x12\x17\x04\x05\x11\x13\x14\x15\x23\x31\x32\x33\x34\x36\x41"
    "\x51\x61\xff\xc4\x00\x17\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x05\x07\x08\xff\xc4\x00\x2d\x11\x00\x01\x00\x03\x0d\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x02\x11\x12\x01\x03\x04\x05\x13\x15\x16\x22\x31\x32\x34\x41\x51\x14\x17\x23\x33\x35\x52\x53"
    "\x61\x62\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xa8\x89\xd9\xbb\x25\xb5\x96\xf0"
    "\xa2\xc2\x58\xd4\xe7\x4a\x9c\xce\x1b\x3b\x98\xf3\xbe\x4a\x51\xce\xf3\xe9\xb2\x13\x67\x48\x94\x79"
    "\x5e\x1f\x96\xa4\x25\x6f\x71\x6d\x6f\xeb\xb7\x22\x24\x12\x8e\x4c\xee\xed\x18\xa6\x53\xf2\x5e\xac"
    "\xcd\x95\x74\xf5\xae\x66\x5a\x74\x71\x9f\x80\x00\x07\xff\xd9";

TEST_F(ScriptedForum, AChosenJpegIsNamedByItsOwnDigestAndUploadedAsItsPngCopy) {
  server_.QueueReplies({OkReplyBytes(R"({"msg":"post_topic_complete","topic_id":9,"store_directory":"t9"})"),
                        OkReplyBytes(R"({"msg":"upload_image_complete"})")});
  main_->Config.pass = L"pw";
  // sizeof minus one drops the zero that ends the literal. The embedded zero bytes are kept
  // because the length is given explicitly.
  const std::string jpeg(kJpeg, sizeof(kJpeg) - 1);
  const std::wstring path = install_->AppData().Path() + L"holiday photo.jpg";
  install_->AppData().Write(L"holiday photo.jpg", jpeg);
  // The file chooser is replaced by one that returns the written path, so the Select button loads
  // the file without a dialog.
  Page().ChoosePictureFile = [&](HWND) { return path; };
  ClickIn(Page().Handle(), Page().btnselect);
  ASSERT_FALSE(Page().Screenshot.Empty());
  EXPECT_EQ(Page().Screenshot.Width(), 12);
  EXPECT_EQ(Page().DisplayName, L"holiday photo.jpg");
  // The name is the MD5 of the JPEG's own bytes, not of its PNG copy.
  const std::string digest = Md5Hex(jpeg);
  EXPECT_EQ(Page().ImageName, Wide(digest));
  // The copy saved under that name must be PNG data, starting with the first four bytes of the PNG
  // signature.
  const std::string copy = install_->ReadData(Wide(digest) + L".png");
  ASSERT_GT(copy.size(), 8u);
  EXPECT_EQ(copy.substr(0, 4), "\x89PNG");

  Fill(L"ann", L"ann@example.org", L"Photo", L"Look.");
  SubmitAndWait();
  auto requests = Posts();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(FieldsOf(requests[0])["image"], digest + ".png");
  auto parts = ParseMultipartBody(BodyOf(requests[1]), BoundaryOf(HeaderOf(requests[1], "Content-Type")));
  ASSERT_TRUE(parts);
  bool found = false;
  for (const ParsedPart& part : *parts) {
    if (part.name != "upload_image") continue;
    found = true;
    EXPECT_EQ(part.fileName, digest + ".png");
    EXPECT_EQ(part.data, copy) << "the PNG copy, not the JPEG";
  }
  EXPECT_TRUE(found);
}

TEST_F(ScriptedForum, ThePreviewAndItsDeleteLink) {
  TFrmSubmit& page = Page();
  EXPECT_FALSE(page.lbldelete.Visible());
  // 800 pixels is wider than the 64-pixel thumbnail, so the picture is scaled down.
  page.SetScreenshot(Region(800, 600));
  ProcessMessages();
  ASSERT_TRUE(page.lbldelete.Visible());
  const RECT thumb = page.imgshot.ThumbRect();
  EXPECT_EQ(thumb.right - thumb.left, 64) << "wide pictures are shown 64 pixels wide";
  // The accessible name spells out the picture's size in exactly this form, leading blank
  // included.
  EXPECT_EQ(page.imgshot.AccessibleName(), L" W:800X H:600");
  // The link lies at the right inside the preview.
  const RECT link = page.lbldelete.PixelBounds(), area = page.imgshot.PixelBounds();
  // The link's right edge is 10 pixels inside the preview's right edge, and its top and bottom lie
  // strictly within the preview.
  EXPECT_EQ(link.right, area.right - 10);
  EXPECT_GT(link.top, area.top);
  EXPECT_LT(link.bottom, area.bottom);
  const std::wstring png = page.ImagePath;
  // One click on the link must clear the picture and both names, delete the PNG and hide the link.
  ClickIn(page.Handle(), page.lbldelete);
  EXPECT_TRUE(page.Screenshot.Empty());
  EXPECT_TRUE(page.ImagePath.empty());
  EXPECT_TRUE(page.ImageName.empty());
  EXPECT_FALSE(IsRegularFile(png));
  EXPECT_FALSE(page.lbldelete.Visible());
  // An empty region changes nothing; a narrow one is shown at its own width.
  page.SetScreenshot(Bitmap32());
  EXPECT_TRUE(page.Screenshot.Empty());
  page.SetScreenshot(Region(30, 40));
  ProcessMessages();
  // 30 pixels is narrower than 64, so the thumbnail keeps the picture's own width.
  EXPECT_EQ(page.imgshot.ThumbRect().right - page.imgshot.ThumbRect().left, 30);
  // A file that is no picture: an error box, nothing changes.
  install_->AppData().Write(L"not a picture.png", "plain text");
  const std::wstring before = page.ImagePath;
  // UseImageFile reports failure by returning false and showing an error box. The current image
  // path must be left as it was.
  EXPECT_FALSE(page.UseImageFile(install_->AppData().Path() + L"not a picture.png"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, L"This picture cannot be opened.");
  EXPECT_EQ(page.ImagePath, before);
  // Each show of the page starts without a screenshot; the copy stays on disk.
  main_->SwitchPage(pgHomeNo);
  main_->SwitchPage(pgSubmitNo);
  EXPECT_TRUE(page.Screenshot.Empty());
  EXPECT_TRUE(IsRegularFile(before));
}

TEST_F(ScriptedForum, SeekAnswersWithoutTheAssistantOpensTheForm) {
  main_->SwitchPage(pgHomeNo);
  // The call is made with empty text from the home page and again from the ask page, and both
  // times it must land on the question form.
  main_->SeekAnswers(L"");
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);
  main_->SwitchPage(pgAskNo);
  main_->SeekAnswers(L"");
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);
  // The program has the capture window: the Screenshot button is there.
  EXPECT_TRUE(Page().btncatch.Visible());
  // The name field is filled in from the stored user name.
  EXPECT_EQ(Page().edtuser.Text(), main_->Config.user_name);
}


// Every text of the form, the submitted page and the dialogs fits its place
// in every language the program brings: no caption cut off with an ellipsis,
// no wrapped text taller than its label.
TEST_F(ScriptedForum, TextsFitInEveryLanguage) {
  // A host built on the main window, used below to create the notice and the password dialog
  // directly.
  MainQuestionHost host(*main_);
  TCanvas32 measure;
  // A 1 x 1 canvas is enough, because it only supplies a device context for measuring text.
  ASSERT_TRUE(measure.SetSize(1, 1));
  auto check = [&](const TComponent& owner, const std::string& where) {
    for (TComponent* c : owner.Components()) {
      if (c->Kind() == ComponentKind::Panel) continue;
      const std::string name = where + "." + Narrow(c->Name());
      if (auto* label = dynamic_cast<TQuelLabel*>(c); label && label->Visible()) {
        // The failure message gives the label's width, its font's name and size, and the measured
        // width of the caption, so the shortfall can be read off.
        EXPECT_FALSE(label->Truncated()) << name << " " << label->PixelWidth() << " " << Narrow(label->StateFont().Name) << " " << label->StateFont().Size << " " << measure.TextExtent(label->Caption(), label->StateFont().Handle(label->Dpi())).cx;
        if (label->WordBreak()) {
          // The rectangle is the label's width less 4 scaled pixels, with height 0. DT_CALCRECT
          // then extends its bottom to the height the wrapped caption needs, without drawing
          // anything.
          RECT r{0, 0, label->PixelWidth() - label->Scale(4), 0};
          // The label's font at its DPI is selected into the context first; otherwise the
          // context's default font would be measured.
          SelectObject(measure.Dc(), label->StateFont().Handle(label->Dpi()));
          DrawTextW(measure.Dc(), label->Caption().c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
          EXPECT_LE(r.bottom, label->PixelHeight()) << name << " needs more lines than it has";
        }
      }
      if (auto* button = dynamic_cast<TQuelButton*>(c); button && button->Visible())
        EXPECT_FALSE(button->CaptionTruncated()) << name;
      // Check boxes are measured even when hidden. The caption plus 20 scaled pixels must fit
      // within the control's width.
      if (auto* box = dynamic_cast<TQuelCheckBox*>(c)) {
        SIZE text = measure.TextExtent(box->Caption(), box->Font.Handle(box->Dpi()));
        EXPECT_LE(text.cx + box->Scale(20), box->PixelWidth()) << name;
      }
    }
  };
  // Adds a question with a six-digit id before the languages are switched.
  main_->Questions->AddQuestion(L"A question", 123456);
  int languages = 0;
  for (const std::wstring& language : main_->LanguageNames) {
    SCOPED_TRACE(Narrow(language));
    // Each language is switched on in the running window before its pages are redrawn and checked.
    main_->ChangeLanguage(language);
    ++languages;
    main_->SwitchPage(pgSubmitNo);
    // A screenshot and a display name are set so that the controls for a chosen picture are shown
    // while the texts are measured.
    Page().SetScreenshot(Region(120, 80));
    Page().DisplayName = L"screenshot.png";
    ProcessMessages();
    // Forces an immediate repaint of the window and all its children before the checks read the
    // controls.
    RedrawWindow(main_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    check(Page(), "FrmSubmit");
    main_->SwitchPage(pgSubmittedNo);
    RedrawWindow(main_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    check(*main_->Page(pgSubmittedNo), "FrmSubmitted");
    // Both dialogs are built with a long user name and a full topic address.
    TFrmNotice notice(host, L"http://forum.orvelsoft.example/index.php?/topic/123456-", L"someone_long.name",
                      L"K4B7Q1");
    TFrmRePass again(host, L"someone_long.name");
    for (TQuestionDialog* dialog : {static_cast<TQuestionDialog*>(&notice), static_cast<TQuestionDialog*>(&again)}) {
      // The checks run from OnShown, while the dialog is on screen. Escape then closes it so that
      // Execute returns and the loop goes on.
      dialog->OnShown = [&](TQuestionDialog& shown) {
        RedrawWindow(shown.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        check(shown, Narrow(shown.Name()));
        PostMessageW(shown.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      };
      dialog->Execute();
    }
  }
  // Nine languages are expected in LanguageNames.
  EXPECT_EQ(languages, 9);
}

}  // namespace
}  // namespace omk
