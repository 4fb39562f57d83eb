#pragma once
// The reply-check service's own reading of "Tip.ini": unlike the main
// program it keeps every record up to the count, also one without "TipUrl",
// because positions in the file are what the notifier is told. Sections past
// the last one present are not made up, so a damaged count costs nothing,
// and positions from kMostServiceTipPositions on are not read: a damaged file
// with a lone section "Tip2000000000" would otherwise make up two thousand
// million empty records in between.
#include <algorithm>

#include "forum/TipIniFormat.h"
#include "forum/UTipItem.h"

namespace omk {

// Far more questions than anyone asks, yet a list the topic-info request carries.
constexpr long long kMostServiceTipPositions = 10000;

template <class Ini>
TipList ReadServiceTipList(const Ini& ini) {
  TipList list;
  const long long count = ini.ReadInteger(L"TipList", L"TipCount", 0);
  long long last_present = -1;
  for (const std::wstring& name : ini.ReadSections()) {
    long long pos = tipini::SectionPosition(name);
    if (pos >= 0 && pos < count && pos < kMostServiceTipPositions) last_present = std::max(last_present, pos);
  }
  for (long long pos = 0; pos <= last_present; ++pos) {
    const std::wstring section = L"Tip" + std::to_wstring(pos);
    auto item = std::make_unique<TTipItem>();
    item->ID = ini.ReadInteger(section, L"ID", 0);
    item->ReplayNum = ini.ReadInteger(section, L"ReplayNum", 0);
    item->Title = ini.ReadString(section, L"Title", L"");
    item->HaveAnswer = ini.ReadBool(section, L"HaveAnswer", false);
    list.push_back(std::move(item));
  }
  return list;
}

// The topic id list of a check: the records' ids in decimal joined by ",".
inline std::wstring TopicIdList(const TipList& list) {
  std::wstring ids;
  for (const auto& item : list) {
    if (!ids.empty()) ids += L",";
    ids += std::to_wstring(item->ID);
  }
  return ids;
}

}  // namespace omk
