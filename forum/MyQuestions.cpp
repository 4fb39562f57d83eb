#include "forum/MyQuestions.h"

#include <windows.h>

#include "forum/AssistEntry.h"
#include "forum/PendingRepliesFile.h"
#include "forum/TipDate.h"
#include "forum/TipIniFormat.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/ProfileIniSave.h"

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

double Today() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return DayNumber(st.wYear, st.wMonth, st.wDay).value_or(0);
}

}  // namespace

// LOCALE_SSHORTDATE gives the shape only: the calendar the user sees
// (Thai Buddhist, Um al-Qura, Persian ...) never reaches the file.
std::wstring UserShortDatePattern() {
  wchar_t pattern[128] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, 128) == 0) return L"M/d/yyyy";
  return pattern;
}

std::wstring FormatUserShortDate(double dayNumber) { return FormatShortDate(dayNumber, UserShortDatePattern()); }

std::optional<double> ParseUserShortDate(const std::wstring& text) {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return ParseShortDate(text, UserShortDatePattern(), st.wYear);
}

MyQuestions::MyQuestions(ForumConstants forum, std::wstring assistSite)
    : forum_(std::move(forum)), assistSite_(std::move(assistSite)) {}

void MyQuestions::LoadQuestions(const std::wstring& dataFolder) {
  FreeQuestions();
  ProfileIni ini(dataFolder + L"Tip.ini");
  // A file of an older version marks no entry: its assistance entry is
  // known by the community site's address, this once.
  ReadTipList(ini, ParseUserShortDate, &items_,
              [this](const TTipItem& item) { return StartsWithNoCase(item.TipUrl, assistSite_); });
}

bool MyQuestions::SaveQuestions(const std::wstring& dataFolder) const {
  const std::wstring path = dataFolder + L"Tip.ini";
  {
    // Into a copy of the old file, so that anything else in it stays.
    ProfileIniSave save(path);
    if (!save.Started() || !save.Ini().EnsureUnicodeFile() || !WriteTipList(save.Ini(), items_, FormatUserShortDate) ||
        !EraseRecordsPast(save.Ini(), items_.size())) {
      return false;
    }
    if (save.Commit()) return true;
  }
  // Held by another program for long: write in place rather than lose the list.
  // Should the file not become UTF-16 now, the profile functions still keep
  // every text of the code page.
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
  std::vector<PendingReply> replies;
  return LoadPendingReplies(dataFolder, &replies) && ApplyPendingReplies(replies);
}

void MyQuestions::FreeQuestions() { items_.clear(); }

bool MyQuestions::IsAssistEntry(const TTipItem& item) const { return item.IsAssist; }

std::wstring MyQuestions::AddressToOpen(const TTipItem& item, const std::wstring& token) const {
  if (!IsWebAddress(item.TipUrl)) return {};
  // The token goes only to the community site, whatever address a reply gave.
  if (token.empty() || !IsAssistEntry(item) || !StartsWithNoCase(item.TipUrl, assistSite_)) return item.TipUrl;
  return item.TipUrl + (item.TipUrl.find(L'?') == std::wstring::npos ? L"?token=" : L"&token=") + token;
}

}  // namespace omk
