#include "forum/MyQuestions.h"

#include <windows.h>

#include "forum/AssistEntry.h"
#include "forum/TipDate.h"
#include "forum/TipIniFormat.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  return !prefix.empty() && text.size() >= prefix.size() &&
         CompareStringOrdinal(text.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

bool IsWebAddress(const std::wstring& address) {
  return StartsWithNoCase(address, L"http://") || StartsWithNoCase(address, L"https://");
}

// Removes the record sections past count, which a longer list left: a
// question the user removed is then gone from the file, not only unread.
bool EraseRecordsPast(ProfileIni& ini, size_t count) {
  bool ok = true;
  for (const std::wstring& name : ini.ReadSections()) {
    const long long pos = tipini::SectionPosition(name);
    if (pos >= 0 && static_cast<unsigned long long>(pos) >= count) ok &= ini.EraseSection(name);
  }
  return ok;
}

// "TmpNewTips.txt" holds a line per question; anything bigger is not the service's.
constexpr int64_t kPendingRepliesMaxLength = 1 << 20;

double Today() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return DayNumber(st.wYear, st.wMonth, st.wDay).value_or(0);
}

}  // namespace

std::wstring FormatUserShortDate(double dayNumber) {
  int y = 0, m = 0, d = 0;
  CalendarDate(dayNumber, &y, &m, &d);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  wchar_t buf[128] = {};
  if (y < 1601 || GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, 128) == 0) {
    // Before the system's calendar starts: the ISO form, which the reader also takes.
    swprintf(buf, 128, L"%04d-%02d-%02d", y, m, d);
  }
  return buf;
}

std::optional<double> ParseUserShortDate(const std::wstring& text) {
  wchar_t pattern[128] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, 128) == 0) wcscpy(pattern, L"M/d/yyyy");
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return ParseShortDate(text, pattern, st.wYear);
}

MyQuestions::MyQuestions(ForumConstants forum, std::wstring assistSite)
    : forum_(std::move(forum)), assistSite_(std::move(assistSite)) {}

void MyQuestions::LoadQuestions(const std::wstring& dataFolder) {
  FreeQuestions();
  ProfileIni ini(dataFolder + L"Tip.ini");
  ReadTipList(ini, ParseUserShortDate, &items_);
}

bool MyQuestions::SaveQuestions(const std::wstring& dataFolder) const {
  const std::wstring path = dataFolder + L"Tip.ini";
  const std::wstring temp = path + L".tmp";
  // Start from the old file so that anything else in it stays.
  DeleteFileW(temp.c_str());
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !CopyFileW(path.c_str(), temp.c_str(), FALSE))
    return false;
  ProfileIni ini(temp);
  if (!ini.EnsureUnicodeFile() || !WriteTipList(ini, items_, FormatUserShortDate) ||
      !EraseRecordsPast(ini, items_.size())) {
    DeleteFileW(temp.c_str());
    return false;
  }
  // The reply-check service may hold the file open for a moment while it reads.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    Sleep(50);
  }
  DeleteFileW(temp.c_str());
  // Still in use: write in place rather than lose the list. Should the file not
  // become UTF-16 now, the profile functions still keep every text of the code page.
  ProfileIni direct(path);
  direct.EnsureUnicodeFile();
  return WriteTipList(direct, items_, FormatUserShortDate) && EraseRecordsPast(direct, items_.size());
}

void MyQuestions::AddQuestion(const std::wstring& title, int topicId) {
  auto item = std::make_unique<TTipItem>();
  item->ID = topicId;
  item->Title = title;
  item->Date = Today();
  item->TipUrl = TopicAddress(forum_, topicId);
  items_.push_back(std::move(item));
}

bool MyQuestions::ApplyAssistMessages(const std::wstring& replyText) {
  if (replyText.empty()) return answersWaiting_;
  std::optional<TTipItem> entry = ReadAssistEntry(replyText, &answersWaiting_);
  if (!entry) return answersWaiting_;
  // One assistance entry at most: it replaces the one of an earlier start.
  for (auto it = items_.begin(); it != items_.end();) {
    if (IsAssistEntry(**it))
      it = items_.erase(it);
    else
      ++it;
  }
  items_.push_back(std::make_unique<TTipItem>(std::move(*entry)));
  return answersWaiting_;
}

bool MyQuestions::ApplyPendingReplies(const std::vector<PendingReply>& replies) {
  bool changed = false;
  for (const PendingReply& reply : replies) {
    for (auto& item : items_) {
      if (item->ID != reply.topicId || reply.posts <= item->ReplayNum || IsAssistEntry(*item)) continue;
      item->ReplayNum = reply.posts;
      item->NewReplies = true;
      changed = true;
    }
  }
  answersWaiting_ = answersWaiting_ || changed;
  return changed;
}

bool MyQuestions::TakePendingReplies(const std::wstring& dataFolder) {
  const std::wstring path = dataFolder + L"TmpNewTips.txt";
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || info.nFileSizeHigh != 0 ||
      info.nFileSizeLow > kPendingRepliesMaxLength)
    return false;
  std::string bytes;
  if (!LoadFileBytes(path, bytes)) return false;
  return ApplyPendingReplies(ParsePendingReplies(bytes));
}

void MyQuestions::FreeQuestions() { items_.clear(); }

bool MyQuestions::IsAssistEntry(const TTipItem& item) const { return StartsWithNoCase(item.TipUrl, assistSite_); }

std::wstring MyQuestions::AddressToOpen(const TTipItem& item, const std::wstring& token) const {
  if (!IsWebAddress(item.TipUrl)) return {};
  if (token.empty() || !IsAssistEntry(item)) return item.TipUrl;
  return item.TipUrl + (item.TipUrl.find(L'?') == std::wstring::npos ? L"?token=" : L"&token=") + token;
}

}  // namespace omk
