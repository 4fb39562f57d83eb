/*
 * Reads the home page's advertisement definition and prepares its items. Start runs an
 * idle-priority THttpReadThread, and its OnTerminate hands a non-empty reply to ReadDefinition.
 * ReadDefinition picks the reply's definition or the cached one by "msg" and lets ReadAdDefinition
 * call PreparePicture for each item read. PreparePicture announces an item at once when it needs
 * no picture or its kept file loads. Otherwise it starts a TDownLoadImgThread whose end goes
 * through PictureArrived to Announce. Both worker callbacks reach the reader only through self_,
 * which the destructor clears, so a worker that ends after the reader does nothing.
 */
#include "online/UAd.h"

#include <shlobj.h>

#include "controls/Picture.h"
#include "online/AdRequest.h"
#include "online/DocumentFetch.h"
#include "platform/DiagnosticLog.h"
#include "platform/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/win/FileSystem.h"
#include "platform/win/TextFile.h"

namespace omk {

namespace {

// The largest side of a picture taken: far more than the area's 200 x 100,
// and small enough that a hostile picture cannot make the program decode
// gigabytes.
constexpr uint32_t kLargestPictureSide = 4096;

// Whether bytes begin as a PNG picture whose header (the IHDR chunk right
// after the signature) gives a size the area can take.
bool IsTakenPng(const std::string& bytes) {
  // Twenty-four bytes are needed because the width and height sit at bytes 16 to 19 and 20 to 23.
  // The type "IHDR" must sit at bytes 12 to 15, after the signature and the chunk length.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto number = [&bytes](size_t at) {
    // Reads four bytes as a big-endian number: 00 00 00 C8 gives 200.
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  const uint32_t width = number(16), height = number(20);
  // A zero side is refused as well as a side beyond the limit; a 5000 x 2 picture fails here.
  return width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide;
}

}  // namespace

TOrvelADReader::TOrvelADReader(std::wstring version, std::wstring folder, std::wstring language,
                               const std::wstring& adHost, ItemReady onItemReady)
    : Version(std::move(version)),
      DefinitionVersion(L"0"),
      Language(std::move(language)),
      Refresh(kAdDefaultRefresh),
      ScriptAddress(adHost + kAdScriptPath),
      Folder(std::move(folder)),
      OnItemReady(std::move(onItemReady)),
      self_(std::make_shared<TOrvelADReader*>(this)) {
  // Later paths are built as Folder + name, so the separator is added once here.
  if (!Folder.empty() && Folder.back() != L'\\') Folder += L'\\';
  // Makes the folder together with any missing parents; an empty folder is left alone.
  if (!Folder.empty() && !IsFolder(Folder)) SHCreateDirectoryExW(nullptr, Folder.c_str(), nullptr);
}

// Workers that end later still hold self_ and find a null reader there, so they return without
// touching freed memory.
TOrvelADReader::~TOrvelADReader() { *self_ = nullptr; }

void TOrvelADReader::LoadConfig() {
  // Reset first so that a missing or unreadable "Ad.txt" leaves version "0". ScriptAddress then
  // keeps adHost + kAdScriptPath from the constructor.
  DefinitionVersion = L"0";
  std::string bytes;
  if (!LoadFileBytes(Folder + kAdConfigFile, bytes)) return;
  std::wstring script, version;
  if (!ReadAdConfig(bytes, &script, &version)) return;
  ScriptAddress = script;
  DefinitionVersion = version;
}

std::wstring TOrvelADReader::RequestAddress() const {
  return AdRequestAddress(ScriptAddress, Version, Language, DefinitionVersion);
}

bool TOrvelADReader::Start() {
  const std::wstring address = RequestAddress();
  // An empty version, language or definition version gives an empty address, so no worker is made.
  if (address.empty()) return false;
  auto* worker = new THttpReadThread(address);
  std::weak_ptr<TOrvelADReader*> owner = self_;
  // The callback holds only a weak reference, so it neither keeps the reader alive nor uses it
  // once it is gone.
  worker->OnTerminate = [owner, worker] {
    std::shared_ptr<TOrvelADReader*> self = owner.lock();
    // The lock fails once every shared copy is gone, and *self is null once the destructor has
    // run; both cases end here.
    if (!self || !*self) return;
    (*self)->requesting_ = false;
    // requesting_ is cleared on every end, so Requesting() turns false even when the fetch brought
    // nothing.
    if (worker->Succeeded() && !worker->Reply().empty()) (*self)->ReadDefinition(worker->Reply());
  };
  if (worker->Start()) {
    requesting_ = true;
    return true;
  }
  // A worker that did not start is freed here, and requesting_ stays false.
  delete worker;
  return false;
}

void TOrvelADReader::ReadDefinition(const std::wstring& reply) {
  RawReply = reply;
  JsonDocument doc = JsonDocument::Parse(reply);
  JsonValue status = doc["msg"];
  // The two calls agree only when "msg" holds an integer, assuming AsInteger falls back to its
  // default otherwise. A value of any other kind gives -1 and 0 and is refused.
  if (!status.Exists() || status.AsInteger(-1) != status.AsInteger(0)) {
    LogDiagnostic(L"advertisement", L"the reply is no definition");
    return;
  }
  Status = status.AsInteger(0);
  // Status 2 empties the groups and announces nothing. The cache file is left as it is.
  if (Status == 2) {
    SwitchedOff = true;
    Groups.clear();
    return;
  }
  // Status 0 reads the kept definition instead. Status stays 0, so the last step does not write
  // the cache back.
  if (Status == 0) {
    std::string cached;
    // Without a cache the groups, head values and announcements from before stay as they were.
    if (!LoadFileBytes(Folder + kAdCacheFile, cached)) return;
    doc = JsonDocument::Parse(cached);
  }
  AdDefinitionHead head;
  // Preset with the current value, so Refresh keeps it when the reading leaves adrefresh
  // untouched.
  head.adrefresh = Refresh;
  // Old items go before reading; pending downloads find their item again by group and item index,
  // not by reference.
  Groups.clear();
  const bool whole = ReadAdDefinition(doc.Root(), head, Groups,
                                      [this](TagOrvelAd& group, TagOrvelAdInfo& item) { PreparePicture(group.index, item); });
  // The head is applied even when the reading stopped partway; an empty adcheckurl keeps the
  // current script address.
  ScriptAddress = head.adcheckurl.empty() ? ScriptAddress : head.adcheckurl;
  AdId = head.adid;
  if (!head.adlang.empty()) Language = head.adlang;
  if (!head.adver.empty()) DefinitionVersion = head.adver;
  Refresh = head.adrefresh;
  // A partial definition is used for what was read but is never cached.
  if (!whole) {
    LogDiagnostic(L"advertisement", L"the definition lacks a member or has a malformed colour; read up to there");
    return;
  }
  // Only statuses 1 and 3 are cached, and status 4 is used without being kept. The test expects
  // the kept text to hold no line breaks and to escape non-ASCII letters.
  if ((Status == 1 || Status == 3) && !SaveFileBytes(Folder + kAdCacheFile, doc.Root().Dump(true)))
    LogDiagnostic(L"advertisement", L"the definition could not be kept in " + Folder + kAdCacheFile);
}

void TOrvelADReader::PreparePicture(int group, TagOrvelAdInfo& item) {
  if (item.imgsrc.empty()) {
    Announce(item);
    return;
  }
  // A name that is no plain file name is downloaded but never kept.
  const std::wstring name = AdPictureFileName(item.imgsrc);
  // An empty name gives an empty localPath, which the download worker treats as "do not keep".
  item.localPath = name.empty() ? std::wstring() : Folder + name;
  // Cleared so that an item never keeps a picture from an earlier definition.
  item.picture = Bitmap32();
  // A kept file that exists but does not load falls through to a download, which then saves over
  // it.
  if (!item.localPath.empty() && IsRegularFile(item.localPath)) {
    item.picture = LoadPicture(item.localPath);
    if (!item.picture.Empty()) {
      Announce(item);
      return;
    }
  }
  auto* worker = new TDownLoadImgThread(item.imgsrc, item.localPath);
  std::weak_ptr<TOrvelADReader*> owner = self_;
  // The item is found again by its place: the reader may have read another
  // definition meanwhile.
  worker->OnTerminate = [owner, worker, group, index = item.index] {
    std::shared_ptr<TOrvelADReader*> self = owner.lock();
    if (!self || !*self) return;
    // Counted down on every end, failed or not; the tests wait for zero.
    --(*self)->pendingDownloads_;
    if (worker->Succeeded()) (*self)->PictureArrived(group, index, worker->Picture());
  };
  // Only a started worker is counted; one that cannot start is freed and its item never announced.
  if (worker->Start())
    ++pendingDownloads_;
  else
    delete worker;
}

void TOrvelADReader::PictureArrived(int group, int index, const Bitmap32& picture) {
  // When no group and item match, for example because a newer definition has fewer items, the
  // picture is dropped.
  for (const auto& g : Groups) {
    if (g->index != group) continue;
    for (const auto& item : g->items) {
      if (item->index != index) continue;
      item->picture = picture;
      Announce(*item);
      return;
    }
  }
}

void TOrvelADReader::Announce(TagOrvelAdInfo& item) {
  // Only items that IsAdItemShown accepts reach the page; in a kind-1 group that is just the
  // first.
  if (IsAdItemShown(item) && OnItemReady) OnItemReady(*this, item);
}

THttpReadThread::THttpReadThread(std::wstring address) : address_(std::move(address)) {
  SetPriority(THREAD_PRIORITY_IDLE);
}

void THttpReadThread::Execute() {
  reply_ = FetchDocument(address_);
  // Set even when the fetch returns empty text; the caller's callback also requires a non-empty
  // reply.
  succeeded_ = true;
}

TDownLoadImgThread::TDownLoadImgThread(std::wstring imgsrc, std::wstring localPath)
    : imgsrc_(std::move(imgsrc)), localPath_(std::move(localPath)) {
  SetPriority(THREAD_PRIORITY_IDLE);
}

void TDownLoadImgThread::Execute() {
  GetOptions options = PictureGetOptions();
  // The picture download uses the document read timeout in place of the picture options' own.
  options.readTimeoutMs = kDocumentReadTimeoutMs;
  HttpResult result = HttpGet(imgsrc_, options);
  if (result.failed) return;  // the client has logged it
  // The header check runs before decoding, so a non-PNG body or an oversized one never reaches the
  // decoder and gives an empty picture.
  Bitmap32 picture = IsTakenPng(result.body) ? LoadPictureFromMemory(result.body.data(), result.body.size()) : Bitmap32();
  if (picture.Empty()) {
    LogDiagnostic(L"advertisement picture " + imgsrc_, L"not a PNG picture of a size the area can take");
    return;
  }
  picture_ = std::move(picture);
  // The file is written only after the bytes decoded. A failed save is only logged: the picture
  // still arrives and is shown.
  if (!localPath_.empty() && !SaveFileBytes(localPath_, result.body))
    LogDiagnostic(L"advertisement", L"the picture could not be kept in " + localPath_);
  succeeded_ = true;
}

}  // namespace omk
