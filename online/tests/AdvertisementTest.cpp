// The advertisement reader with its workers against a local server that
// plays the advertisement host, in a folder of its own: the request, the
// cache of definitions and pictures, the announced items, and hostile
// replies that leave the window answering and nothing written half.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/Picture.h"
#include "online/AdImage.h"
#include "online/UAd.h"
#include "platform/DiagnosticLog.h"
#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/ProbedRequest.h"
#include "platform/tests/win/TempFolder.h"
#include "platform/win/FileSystem.h"
#include "platform/win/OpenAddress.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

using test::LocalHttpServer;
using test::HostileCase;
using test::HostileServer;
using test::OkReplyBytes;

// Processes messages for up to 3000 rounds, each waiting at most 10 ms for input, so about half a
// minute. Work posted to this thread runs meanwhile. Returns false when done never held.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 3000; ++i) {
    ProcessMessages();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

// Each character is cut to one byte, which is right only for ASCII text such as the server
// addresses.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
// Each byte becomes one character, again only right for ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The bytes of a PNG picture, small unless told.
std::string PngBytes(const TempFolder& scratch, int width = 24, int height = 12) {
  // The picture is saved with the program's own PNG saver, read back and deleted. Failing to save
  // gives an empty text, which the tests assert against.
  Bitmap32 picture(width, height, ArgbOf(255, 40, 120, 200));
  const std::wstring path = scratch.File(L"made.png");
  std::string bytes;
  if (SavePng(picture, path)) LoadFileBytes(path, bytes);
  DeleteFileW(path.c_str());
  return bytes;
}

std::string ItemJson(const std::string& title, int align, const std::string& imgsrc) {
  std::string item = R"({"align":)" + std::to_string(align) + R"(,"frame":0,"title":")" + title +
                     R"(","tips":"tip","link":"http://www.test/x","fontcolor":"#FF0000","fontcolorover":"#0000FF",)"
                     R"("fontname":"Tahoma","fontsize":9,"interval":0,"life":0,)"
                     R"("rect":{"left":0,"top":0,"right":200,"bottom":100})";
  // Align 5 is the title-only layout, so it gets no imgsrc. Every other layout carries the given
  // picture address.
  if (align != 5) item += R"(,"imgsrc":")" + imgsrc + "\"";
  return item + "}";
}

std::string DefinitionJson(int msg, const std::string& items, int kind = 0) {
  // One group of the given kind holding the items; msg picks how ReadDefinition treats the reply.
  return R"({"msg":)" + std::to_string(msg) +
         R"(,"adcheckurl":"http://ad.test/ad/ad1.php","adid":"home","adlang":"English","adver":"7",)"
         R"("adrefresh":3600,"adgroup":[{"kind":)" + std::to_string(kind) + R"(,"page":0,"adinfo":[)" + items + "]}]}";
}

class Advertisement : public testing::Test {
 protected:
  // The folder sits two levels under the scratch folder, so the reader must make its parents.
  void SetUp() override {
    ASSERT_TRUE(UiThread::Attach());
    folder_ = parent_.File(L"Orvel Mendkit\\UpdateInfo\\");
  }
  void TearDown() override {
    // The reader goes before the thread is detached, so late worker ends find it gone.
    reader_.reset();
    UiThread::Detach();
    // Only the names the tests write are deleted. RemoveDirectoryW removes only empty folders, so
    // an unexpected file leaves them in place.
    for (const wchar_t* name : {L"Ad.txt", L"UpdateInfo.txt", L"a.png", L"b.png", L"ok.png"})
      DeleteFileW((folder_ + name).c_str());
    RemoveDirectoryW(folder_.c_str());
    RemoveDirectoryW(parent_.File(L"Orvel Mendkit").c_str());
  }
  // The default host is an address these tests don't serve, for tests that never call Start.
  TOrvelADReader& NewReader(const std::wstring& adHost = L"http://127.0.0.1:9") {
    // The old reader is destroyed first, so its outstanding workers stop calling back before the
    // new one exists. Only shown_ is cleared; pictures_ keeps growing.
    reader_.reset();
    shown_.clear();
    // The callback records each announced title and picture on the user-interface thread.
    reader_ = std::make_unique<TOrvelADReader>(L"1.46.65", folder_, L"English", adHost,
                                               [this](TOrvelADReader&, TagOrvelAdInfo& item) {
                                                 shown_.push_back(item.title);
                                                 pictures_.push_back(item.picture);
                                               });
    reader_->LoadConfig();
    return *reader_;
  }
  // Plain files directly in the advertisement folder; folders and deeper files are not listed.
  std::vector<std::wstring> Files() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder_ + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
  }

  TempFolder parent_;
  std::wstring folder_;
  std::unique_ptr<TOrvelADReader> reader_;
  std::vector<std::wstring> shown_;
  std::vector<Bitmap32> pictures_;
};

TEST_F(Advertisement, WithoutAdTxtTheRequestAsksForDefinitionVersion0) {
  LocalHttpServer server;
  // Status 2 sets SwitchedOff, which serves as the sign that the reply was read.
  server.SetOkReply(DefinitionJson(2, ""));
  TOrvelADReader& reader = NewReader(server.Url("/adhost"));
  ASSERT_TRUE(IsFolder(folder_)) << "the folder is made with its parents";
  EXPECT_EQ(reader.DefinitionVersion, L"0");
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(PumpUntil([&] { return reader.SwitchedOff; }));
  ASSERT_EQ(server.Requests().size(), 1u);
  // Without "Ad.txt" the request goes to the host's script path and carries definition version 0.
  EXPECT_EQ(server.Requests()[0].rfind(
                "GET /adhost/ad/ad1.php?name=OrvelMendkit&ver=1.46.65&lang=English&adver=0 HTTP/1.1\r\n", 0),
            0u)
      << server.Requests()[0];
  // With "Ad.txt" its script and version are asked for.
  std::string config = R"({"adcheckurl":")" + Narrow(server.Url("/other/a.php")) + R"(","adver":"5"})";
  ASSERT_TRUE(SaveFileBytes(folder_ + L"Ad.txt", config));
  TOrvelADReader& again = NewReader(L"http://127.0.0.1:9");
  // The new reader's LoadConfig takes the script address and version "5" from the file, overriding
  // the host it was given.
  EXPECT_EQ(again.RequestAddress(), server.Url("/other/a.php") + L"?name=OrvelMendkit&ver=1.46.65&lang=English&adver=5");
}

TEST_F(Advertisement, ANewDefinitionIsCachedAndReusedWhenTheReplySaysSo) {
  TOrvelADReader& reader = NewReader();
  // Status 0 without a cache: nothing shown, nothing written.
  reader.ReadDefinition(LR"({"msg":0})");
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(Files().empty());
  // Status 1: shown and cached, ASCII only.
  reader.ReadDefinition(std::wstring(L"") +
                        LR"({"msg":1,"adcheckurl":"http://ad.test/ad/ad1.php","adid":"home","adlang":"Deutsch",)"
                        LR"("adver":"7","adrefresh":3600,"adgroup":[{"kind":0,"page":0,"adinfo":[)" +
                        std::wstring(L"{\"align\":5,\"frame\":0,\"title\":\"Gr\u00fc\u00dfe\",\"tips\":\"\",\"link\":\"\",") +
                        LR"("fontcolor":"","fontcolorover":"","fontname":"Tahoma","fontsize":9,"interval":0,"life":0,)"
                        LR"("rect":{"left":0,"top":0,"right":200,"bottom":20}}]}]})");
  // A status-1 definition is read, announced and applied to the head values.
  EXPECT_EQ(shown_, std::vector<std::wstring>{L"Gr\u00fc\u00dfe"});
  EXPECT_EQ(reader.DefinitionVersion, L"7");
  EXPECT_EQ(reader.Language, L"Deutsch");
  EXPECT_EQ(reader.Refresh, 3600);
  std::string cached;
  ASSERT_TRUE(LoadFileBytes(folder_ + L"UpdateInfo.txt", cached));
  EXPECT_NE(cached.find(R"("title":"Gr\u00fc\u00dfe")"), std::string::npos) << cached;
  // The kept definition holds its non-ASCII title escaped and has no line breaks.
  EXPECT_EQ(cached.find('\n'), std::string::npos);
  // The next start: status 0 shows the same items from the cache; status 4 is used but not cached.
  TOrvelADReader& next = NewReader();
  // A fresh reader with status 0 reads the cache and announces the same item.
  next.ReadDefinition(LR"({"msg":0})");
  EXPECT_EQ(shown_, std::vector<std::wstring>{L"Gr\u00fc\u00dfe"});
  next.ReadDefinition(Wide(DefinitionJson(4, ItemJson("four", 5, ""))));
  std::string after;
  ASSERT_TRUE(LoadFileBytes(folder_ + L"UpdateInfo.txt", after));
  // Status 4 is read and used, but the cache keeps the status-1 text byte for byte.
  EXPECT_EQ(after, cached);
  // Status 2 switches it off and leaves the cache.
  next.ReadDefinition(LR"({"msg":2})");
  EXPECT_TRUE(next.SwitchedOff);
  EXPECT_TRUE(next.Groups.empty());
  ASSERT_TRUE(LoadFileBytes(folder_ + L"UpdateInfo.txt", after));
  // Status 2 clears the groups but leaves the cache untouched.
  EXPECT_EQ(after, cached);
}

TEST_F(Advertisement, PicturesAreDownloadedOnceAndAKindOneGroupShowsItsFirstItem) {
  TempFolder scratch;
  const std::string png = PngBytes(scratch);
  ASSERT_FALSE(png.empty());
  LocalHttpServer server;
  server.SetOkReply(png);
  const std::string src = Narrow(server.Url("/img/"));
  TOrvelADReader& reader = NewReader();
  // The group is of kind 1: all three items are read and both pictures are fetched. Only the first
  // item is announced, once its picture has arrived.
  reader.ReadDefinition(Wide(DefinitionJson(
      1, ItemJson("first", 0, src + "a.png") + "," + ItemJson("second", 0, src + "b.png") + "," +
             ItemJson("third", 5, ""), 1)));
  // Waits for both requests and the second kept file, so the next reader finds both on disk.
  ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == 2 && IsRegularFile(folder_ + L"b.png"); }));
  ASSERT_TRUE(PumpUntil([&] { return !shown_.empty(); }));
  EXPECT_EQ(shown_, std::vector<std::wstring>{L"first"});
  EXPECT_EQ(pictures_[0].Width(), 24);
  std::string kept;
  ASSERT_TRUE(LoadFileBytes(folder_ + L"a.png", kept));
  EXPECT_EQ(kept, png);
  // The next start finds both pictures: no download, the item at once.
  TOrvelADReader& next = NewReader();
  // The cached definition finds both files and announces at once from inside ReadDefinition. The
  // processing that follows shows that no further request was made.
  next.ReadDefinition(LR"({"msg":0})");
  EXPECT_EQ(shown_, std::vector<std::wstring>{L"first"});
  ProcessMessages();
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(Advertisement, APictureNameThatIsNoPlainFileNameWritesNothingOutsideTheFolder) {
  TempFolder scratch;
  LocalHttpServer server;
  server.SetOkReply(PngBytes(scratch));
  const std::string src = Narrow(server.Url("/img/"));
  TOrvelADReader& reader = NewReader();
  // "escape" gives a backslash path and "empty" an address ending in "/"; neither has a plain
  // name. All three are downloaded and shown, but only ok.png is kept.
  reader.ReadDefinition(Wide(DefinitionJson(
      4, ItemJson("escape", 0, src + "..\\\\x.png") + "," + ItemJson("empty", 0, src) + "," +
             ItemJson("ok", 0, src + "ok.png"))));
  ASSERT_TRUE(PumpUntil([&] { return shown_.size() == 3; }));
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"ok.png"});
  EXPECT_FALSE(IsRegularFile(parent_.File(L"Orvel Mendkit\\x.png")));
  EXPECT_FALSE(IsRegularFile(parent_.File(L"x.png")));
}

TEST_F(Advertisement, HostileRepliesLeaveTheWindowAnsweringAndNothingWrittenHalf) {
  std::vector<std::wstring> logged;
  std::mutex logLock;
  // Workers log from their own threads, so the sink and its readers share a lock.
  SetDiagnosticSink([&](const std::wstring& line) {
    std::lock_guard<std::mutex> lock(logLock);
    logged.push_back(line);
  });
  const std::string notAPicture = "<html>surely a picture</html>";
  const std::string tenMegabytes(10 * 1024 * 1024, '{');
  // Whether a line with text was logged after the first `from` lines.
  auto loggedSince = [&](size_t from, const wchar_t* text) {
    std::lock_guard<std::mutex> lock(logLock);
    for (size_t i = from; i < logged.size(); ++i)
      if (logged[i].find(text) != std::wstring::npos) return true;
    return false;
  };
  auto loggedCount = [&] {
    std::lock_guard<std::mutex> lock(logLock);
    return logged.size();
  };
  for (const std::string& raw :
       {OkReplyBytes("this is not JSON"), OkReplyBytes(tenMegabytes), OkReplyBytes("{\"msg\":1,\"adgroup\":[]}")}) {
    LocalHttpServer server;
    server.SetReply(raw);
    TOrvelADReader& reader = NewReader(server.Url("/adhost"));
    const size_t before = loggedCount();
    ASSERT_TRUE(reader.Start());
    // Read, or (the 10 MB reply, longer than any definition) refused by the client.
    ASSERT_TRUE(PumpUntil([&] {
      return !server.Requests().empty() &&
             (!reader.RawReply.empty() || loggedSince(before, L"the reply is longer than"));
    }));
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(Files().empty());
  }
  // A picture that is not one, one cut short and one far larger than any
  // screen: not shown, not kept.
  TempFolder scratch;
  // The pictures are HTML text, a signature alone under a longer stated length, and a 5000 x 2 PNG
  // beyond the 4096 side limit.
  for (const std::string& raw :
       {OkReplyBytes(notAPicture), std::string("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n\x89PNG\r\n\x1a\n"),
        OkReplyBytes(PngBytes(scratch, 5000, 2))}) {
    LocalHttpServer server;
    server.SetReply(raw);
    TOrvelADReader& reader = NewReader();
    reader.ReadDefinition(Wide(DefinitionJson(4, ItemJson("bad", 0, Narrow(server.Url("/img/a.png"))))));
    // The download starts inside ReadDefinition, so it is counted before any message is processed.
    EXPECT_EQ(reader.PendingDownloads(), 1);
    // The download ends without an announcement.
    ASSERT_TRUE(PumpUntil([&] { return reader.PendingDownloads() == 0; }));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(shown_.empty());
  }
  // A stalled script: the window runs meanwhile, and its end shows nothing.
  {
    LocalHttpServer server;
    // The stated length is longer than what is sent, so the reply stalls partway.
    server.SetStallingReply("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n{\"msg\":1,");
    TOrvelADReader& reader = NewReader(server.Url("/adhost"));
    ASSERT_TRUE(reader.Start());
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
    bool ran = false;
    // Work posted to this thread runs while the request is still stalled, showing the window keeps
    // answering.
    UiThread::Post([&ran] { ran = true; });
    ASSERT_TRUE(PumpUntil([&] { return ran; }));
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(Files().empty());
  SetDiagnosticSink({});
  // Each refusal left its line: a reply that is no definition, one longer
  // than any definition (refused by the client), one definition cut short,
  // three pictures refused or failed.
  auto count = [&logged](const wchar_t* part) {
    return std::count_if(logged.begin(), logged.end(),
                         [part](const std::wstring& line) { return line.find(part) != std::wstring::npos; });
  };
  // Expected lines: the non-JSON reply once, the oversized reply once, the definition lacking
  // members once. "not a PNG" appears twice, for the HTML and the oversized picture; the cut-short
  // one failed inside the client.
  EXPECT_EQ(count(L"the reply is no definition"), 1);
  EXPECT_EQ(count(L"the reply is longer than"), 1);
  EXPECT_EQ(count(L"lacks a member"), 1);
  EXPECT_EQ(count(L"not a PNG picture"), 2);
}

TEST_F(Advertisement, EveryWayTheScriptFailsShowsNothingAndKeepsNothing) {
  // A good definition whose item needs no picture, and one with every member
  // of the wrong type.
  const std::string good =
      R"({"msg":1,"adcheckurl":"http://ad.test/ad/ad1.php","adid":"home","adlang":"English","adver":"7",)"
      R"("adrefresh":3600,"adgroup":[{"kind":0,"page":0,"adinfo":[{"align":5,"frame":0,"title":"hello",)"
      R"("tips":"","link":"","fontcolor":"","fontcolorover":"","fontname":"Tahoma","fontsize":9,"interval":0,)"
      R"("life":0,"rect":{"left":0,"top":0,"right":200,"bottom":20}}]}]})";
  // Every member is present with the wrong kind of value, to reach each type check.
  const std::string wrongTypes =
      R"({"msg":1,"adcheckurl":7,"adid":[],"adlang":{},"adver":7.5,"adrefresh":"daily",)"
      R"("adgroup":[{"kind":"0","page":null,"adinfo":[{"align":"5","frame":[],"title":1,"tips":{},)"
      R"("link":2,"fontcolor":3,"fontcolorover":4,"fontname":5,"fontsize":"9","interval":"0","life":"0",)"
      R"("rect":"0,0,200,20"}]}]})";
  const test::ReplyBodies bodies = {good, "this is not JSON", wrongTypes};
  for (const HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    TForm window(L"FrmCallerTest");  // the window the request is made for
    window.Show();
    TOrvelADReader& reader = NewReader(server.Url("/adhost"));
    // The start action and the end condition, a finished request, are handed to the probe together
    // with the window's handle.
    test::RunProbed(server, window.Handle(), [&] { ASSERT_TRUE(reader.Start()); }, [&] { return !reader.Requesting(); });
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(Files(), std::vector<std::wstring>{});
  }
}

TEST_F(Advertisement, EveryWayAPictureFailsItIsNeitherShownNorKept) {
  TempFolder scratch;
  const std::string png = PngBytes(scratch);
  ASSERT_FALSE(png.empty());
  // The third body has the signature but "dt" and "h" where "IHDR" must be, so the header check
  // refuses it.
  const test::ReplyBodies bodies = {png, "<html>surely a picture</html>",
                                    std::string("\x89PNG\r\n\x1a\n", 8) + R"({"width":"24","height":[12]})"};
  for (const HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    TForm window(L"FrmCallerTest");  // the window the request is made for
    window.Show();
    TOrvelADReader& reader = NewReader(L"http://127.0.0.1:9");
    test::RunProbed(
        server, window.Handle(),
        [&] {
          // Status 4 is read but not cached, so any file found afterwards can only be a kept
          // picture.
          reader.ReadDefinition(Wide(DefinitionJson(4, ItemJson("pictured", 0, Narrow(server.Url("/img/a.png"))))));
          EXPECT_EQ(reader.PendingDownloads(), 1);
        },
        [&] { return reader.PendingDownloads() == 0; });
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(Files(), std::vector<std::wstring>{});
  }
}

TEST(AdvertisementArea, OpensOnlyWebLinksAndTellsScreenReadersItsTitle) {
  std::vector<std::wstring> opened;
  // Records what the area asked to open instead of opening it: the parameters, or the file when
  // there are none.
  SetShellOpenCallForTest([&opened](HWND, const std::wstring& file, const std::wstring& parameters) {
    opened.push_back(parameters.empty() ? file : parameters);
    return true;
  });
  TForm form(L"FrmAdTest");
  TAdImage image(&form, L"imgad");
  image.SetBounds(0, 0, 200, 100);
  form.Loaded();
  for (const wchar_t* link : {L"http://www.test/a", L"https://www.test/b", L"file:///C:/Windows/win.ini",
                              L"javascript:alert(1)", L"\\\\server\\share\\x.exe", L""}) {
    TagOrvelAdInfo item;
    item.align = alTitleOnly;
    item.title = L"Title";
    item.link = link;
    item.right = 200;
    item.bottom = 20;
    image.ShowItem(item);
    image.OpenLink();
  }
  SetShellOpenCallForTest({});
  // Only the http and https links were opened; file, javascript, share and empty links were not.
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"http://www.test/a", L"https://www.test/b"}));
  EXPECT_EQ(image.AccessibleName(), L"Title");
}

// Pixels of the last painted area that are mostly of one primary colour.
int Reddish(const Bitmap32& b, bool blue) {
  // Counts pixels where the chosen primary exceeds 180 while green and the other primary stay
  // below 80. Red is read from bits 16 to 23 and blue from bits 0 to 7.
  int count = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint32_t p = b.Pixel(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
      const int main = blue ? bl : r, other = blue ? r : bl;
      count += main > 180 && other < 80 && g < 80 ? 1 : 0;
    }
  return count;
}

TEST(AdvertisementArea, DrawsItsTitleInItsColourAndInTheHoverColourUnderTheMouse) {
  TForm form(L"FrmAdTest");
  form.SetClientSize(200, 100);
  TAdImage image(&form, L"imgad");
  image.SetBounds(0, 0, 200, 100);
  form.Loaded();
  TagOrvelAdInfo item;
  item.align = alTitleOnly;
  item.title = L"WWWWWW";
  item.fontname = L"Tahoma";
  item.fontsize = 14;
  // The colour value holds red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
  item.fontcolor = 0x0000FF;       // red in the system's colour value
  item.fontcolorover = 0xFF0000;   // blue
  item.right = 200;
  item.bottom = 40;
  image.ShowItem(item);
  // The real pointer, wherever an earlier test left it, stays off the form.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  form.Show();
  ProcessMessages();
  RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(Reddish(image.Buffer().Pixels(), false), 20);
  EXPECT_EQ(Reddish(image.Buffer().Pixels(), true), 0);
  // A move to (20, 10) falls inside the title's 200 x 40 rectangle, so the hover colour is
  // expected.
  SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
  ProcessMessages();
  RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(image.Hovered());
  EXPECT_GT(Reddish(image.Buffer().Pixels(), true), 20);
  EXPECT_EQ(Reddish(image.Buffer().Pixels(), false), 0);
}

}  // namespace
}  // namespace omk
