#pragma once
// TOrvelADReader: the home page's advertisement. It asks the advertisement
// script for a definition (THttpReadThread), reads it or the cached one,
// keeps new definitions in "UpdateInfo.txt" of the advertisement folder,
// loads or downloads each item's picture (TDownLoadImgThread) and announces
// the items the page shows. Requests and downloads run on idle-priority
// workers; reading, announcing and drawing stay on the user-interface thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/AdDefinition.h"
#include "platform/win/WorkerThread.h"

namespace omk {

class TOrvelADReader {
 public:
  using ItemReady = std::function<void(TOrvelADReader& reader, TagOrvelAdInfo& item)>;

  // version: the program's version text; folder: the advertisement folder
  // (made with its parents when missing), ending in "\"; language: the
  // current language's name; adHost: the advertisement host, no trailing "/".
  TOrvelADReader(std::wstring version, std::wstring folder, std::wstring language, const std::wstring& adHost,
                 ItemReady onItemReady);
  ~TOrvelADReader();
  TOrvelADReader(const TOrvelADReader&) = delete;
  TOrvelADReader& operator=(const TOrvelADReader&) = delete;

  // Takes the script address and the definition version of "Ad.txt" (the
  // version "0" when the file is missing or unreadable).
  void LoadConfig();
  // The request's address; empty when a value it needs is empty.
  std::wstring RequestAddress() const;
  // Starts the request; false when there is none to make or it cannot start.
  bool Start();
  // Reads a reply (user-interface thread): the definition it carries, or
  // with "msg" 0 the cached one; "msg" 2 switches the advertisement off.
  void ReadDefinition(const std::wstring& reply);

  std::wstring Version;
  int Status = 0;
  std::wstring DefinitionVersion;
  std::wstring Language;
  int Refresh = 86400;
  std::wstring RawReply;
  std::wstring ScriptAddress;
  std::wstring AdId;
  bool SwitchedOff = false;
  std::vector<std::unique_ptr<TagOrvelAd>> Groups;
  std::wstring Folder;
  ItemReady OnItemReady;
  // Picture downloads started and not yet ended.
  int PendingDownloads() const { return pendingDownloads_; }
  // The definition's request was started and has not ended yet.
  bool Requesting() const { return requesting_; }

 private:
  void PreparePicture(int group, TagOrvelAdInfo& item);
  void PictureArrived(int group, int index, const Bitmap32& picture);
  void Announce(TagOrvelAdInfo& item);
  int pendingDownloads_ = 0;
  bool requesting_ = false;
  // Shared with the running workers, which may end after the reader.
  std::shared_ptr<TOrvelADReader*> self_;
};

// Fetches the advertisement request's reply.
class THttpReadThread : public WorkerThread {
 public:
  explicit THttpReadThread(std::wstring address);
  const std::wstring& Reply() const { return reply_; }
  bool Succeeded() const { return succeeded_; }

 protected:
  void Execute() override;

 private:
  std::wstring address_;
  std::wstring reply_;
  bool succeeded_ = false;
};

// Downloads one item's picture: a PNG image, kept at localPath (when there is
// one) as a whole or not at all.
class TDownLoadImgThread : public WorkerThread {
 public:
  TDownLoadImgThread(std::wstring imgsrc, std::wstring localPath);
  const Bitmap32& Picture() const { return picture_; }
  bool Succeeded() const { return succeeded_; }

 protected:
  void Execute() override;

 private:
  std::wstring imgsrc_;
  std::wstring localPath_;
  Bitmap32 picture_;
  bool succeeded_ = false;
};

}  // namespace omk
