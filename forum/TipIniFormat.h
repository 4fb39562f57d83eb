#pragma once
// The layout of "Tip.ini", for any INI class with the profile-file interface
// (ProfileIni on Windows, IniText for the fuzzer and for reading in memory):
//   [Tip0] ... [TipN-1]: ID, Title, Date, ReplayNum, HaveAnswer, TipUrl,
//                        Assist (1 for the assistance entry, else 0)
//   [TipList]: TipCount
// Versions before "Assist" wrote no such key, and readers that do not know
// it pass it by.
// Readers never look at sections beyond the count (the main program removes
// them when it saves).
#include <cwctype>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "forum/UTipItem.h"
#include "platform/TextCase.h"

namespace omk {

using TipDateParser = std::function<std::optional<double>(const std::wstring&)>;
using TipDateFormatter = std::function<std::wstring(double)>;

namespace tipini {

// The record position of a section named "Tip" and a decimal number, as the
// profile functions would find it for that number; -1 for any other name.
inline long long SectionPosition(const std::wstring& name) {
  if (name.size() < 4 || name.size() > 13) return -1;
  if (!EqualsNoCase(std::wstring_view(name).substr(0, 3), L"tip")) return -1;
  if (name[3] == L'0' && name.size() > 4) return -1;
  long long n = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < L'0' || name[i] > L'9') return -1;
    n = n * 10 + (name[i] - L'0');
  }
  return n;
}

}  // namespace tipini

// Tells whether a record written without "Assist" is the assistance entry.
using UnmarkedAssistTest = std::function<bool(const TTipItem&)>;

// Appends the records of the file to list. Records without "TipUrl" are
// dropped. Only sections that exist are read, so a damaged count costs
// nothing. A record without "Assist" is the assistance entry when
// isUnmarkedAssist (if given) says so.
template <class Ini>
void ReadTipList(const Ini& ini, const TipDateParser& parseDate, TipList* list,
                 const UnmarkedAssistTest& isUnmarkedAssist = nullptr) {
  const int count = ini.ReadInteger(L"TipList", L"TipCount", 0);
  std::set<long long> positions;
  for (const std::wstring& name : ini.ReadSections()) {
    long long pos = tipini::SectionPosition(name);
    if (pos >= 0 && pos < count) positions.insert(pos);
  }
  for (long long pos : positions) {
    const std::wstring section = L"Tip" + std::to_wstring(pos);
    auto item = std::make_unique<TTipItem>();
    item->ID = ini.ReadInteger(section, L"ID", 0);
    std::wstring date = ini.ReadString(section, L"Date", L"");
    std::optional<double> day = date.empty() ? std::nullopt : parseDate(date);
    item->Date = day ? *day : 0;
    item->ReplayNum = ini.ReadInteger(section, L"ReplayNum", 0);
    item->Title = ini.ReadString(section, L"Title", L"");
    item->HaveAnswer = ini.ReadBool(section, L"HaveAnswer", false);
    item->TipUrl = ini.ReadString(section, L"TipUrl", L"");
    if (ini.ValueExists(section, L"Assist"))
      item->IsAssist = ini.ReadBool(section, L"Assist", false);
    else
      item->IsAssist = isUnmarkedAssist && isUnmarkedAssist(*item);
    if (!item->TipUrl.empty()) list->push_back(std::move(item));
  }
}

// Writes every record in list order and then the count. False when any write failed.
template <class Ini>
bool WriteTipList(Ini& ini, const TipList& list, const TipDateFormatter& formatDate) {
  bool ok = true;
  for (size_t i = 0; i < list.size(); ++i) {
    const TTipItem& t = *list[i];
    const std::wstring section = L"Tip" + std::to_wstring(i);
    ok &= ini.WriteString(section, L"ID", std::to_wstring(t.ID));
    ok &= ini.WriteString(section, L"Title", t.Title);
    ok &= ini.WriteString(section, L"Date", formatDate(t.Date));
    ok &= ini.WriteString(section, L"ReplayNum", std::to_wstring(t.ReplayNum));
    ok &= ini.WriteString(section, L"HaveAnswer", t.HaveAnswer ? L"1" : L"0");
    ok &= ini.WriteString(section, L"TipUrl", t.TipUrl);
    ok &= ini.WriteString(section, L"Assist", t.IsAssist ? L"1" : L"0");
  }
  ok &= ini.WriteString(L"TipList", L"TipCount", std::to_wstring(list.size()));
  return ok;
}

}  // namespace omk
