#include "forum/TipIniFormat.h"

#include <gtest/gtest.h>

#include <map>

#include "forum/TipDate.h"

namespace omk {
namespace {

// An INI with the profile-file interface that remembers the order of writes.
struct RecordingIni {
  // Section names in first-insertion order, as `ReadSections` reports them.
  std::vector<std::wstring> sections;
  std::map<std::pair<std::wstring, std::wstring>, std::wstring> values;
  std::vector<std::wstring> writes;  // "section/key=value"
  bool failWrites = false;

  void Set(const std::wstring& s, const std::wstring& k, const std::wstring& v) {
    if (std::find(sections.begin(), sections.end(), s) == sections.end()) sections.push_back(s);
    values[{s, k}] = v;
  }
  std::vector<std::wstring> ReadSections() const { return sections; }
  std::wstring ReadString(const std::wstring& s, const std::wstring& k, const std::wstring& def) const {
    auto it = values.find({s, k});
    return it == values.end() ? def : it->second;
  }
  // A value counts only when `stoi` consumes all of it. Both "abc" and the empty string of a
  // missing key give `def`.
  int ReadInteger(const std::wstring& s, const std::wstring& k, int def) const {
    std::wstring v = ReadString(s, k, L"");
    try {
      size_t used = 0;
      int n = std::stoi(v, &used);
      return used == v.size() ? n : def;
    } catch (...) {
      return def;
    }
  }
  bool ValueExists(const std::wstring& s, const std::wstring& k) const { return values.count({s, k}) != 0; }
  // Any nonzero integer is true, so "7" reads as true.
  bool ReadBool(const std::wstring& s, const std::wstring& k, bool def) const {
    return ReadInteger(s, k, def ? 1 : 0) != 0;
  }
  // With `failWrites` set, nothing is logged or stored and the call reports failure.
  bool WriteString(const std::wstring& s, const std::wstring& k, const std::wstring& v) {
    if (failWrites) return false;
    writes.push_back(s + L"/" + k + L"=" + v);
    Set(s, k, v);
    return true;
  }
};

std::optional<double> IsoDate(const std::wstring& text) { return ParseShortDate(text, L"yyyy-MM-dd", 2026); }
// Splits the day number into year, month and day, zero-padded. The day of 2026-03-04 gives
// "2026-03-04".
std::wstring IsoFormat(double day) {
  int y, m, d;
  CalendarDate(day, &y, &m, &d);
  wchar_t buf[32];
  swprintf(buf, 32, L"%04d-%02d-%02d", y, m, d);
  return buf;
}

// An empty `url` leaves the `TipUrl` key out entirely, which is how a record without an address is
// made.
void AddRecord(RecordingIni& ini, int pos, int id, const std::wstring& url) {
  std::wstring s = L"Tip" + std::to_wstring(pos);
  ini.Set(s, L"ID", std::to_wstring(id));
  ini.Set(s, L"Title", L"Question " + std::to_wstring(id));
  ini.Set(s, L"Date", L"2026-03-04");
  ini.Set(s, L"ReplayNum", L"2");
  ini.Set(s, L"HaveAnswer", L"1");
  if (!url.empty()) ini.Set(s, L"TipUrl", url);
}

}  // namespace

// With `TipCount` 3, only Tip0 to Tip2 are read. Tip1 lacks `TipUrl` and is skipped, and Tip3 lies
// past the count. That leaves IDs 10 and 12.
TEST(TipIniFormatTest, RecordWithoutAddressIsDroppedAndTheRestMovesUp) {
  RecordingIni file;
  file.Set(L"TipList", L"TipCount", L"3");
  AddRecord(file, 0, 10, L"http://f/index.php?/topic/10-");
  AddRecord(file, 1, 11, L"");
  AddRecord(file, 2, 12, L"http://f/index.php?/topic/12-");
  AddRecord(file, 3, 13, L"http://f/index.php?/topic/13-");  // beyond the count
  TipList list;
  ReadTipList(file, IsoDate, &list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->ID, 10);
  EXPECT_EQ(list[1]->ID, 12);
  EXPECT_EQ(list[1]->Title, L"Question 12");
  EXPECT_EQ(list[1]->Date, *DayNumber(2026, 3, 4));
  EXPECT_EQ(list[1]->ReplayNum, 2);
  EXPECT_TRUE(list[1]->HaveAnswer);
  // Fields with no key in the file keep their defaults: `NewReplies` false and a title rectangle
  // left of -1.
  EXPECT_FALSE(list[1]->NewReplies);
  EXPECT_EQ(list[1]->TitleRect.left, -1);

  RecordingIni out;
  ASSERT_TRUE(WriteTipList(out, list, IsoFormat));
  // The survivors come back as Tip0 and Tip1, each key in a fixed order ending in `Assist`.
  // `TipCount` follows after all records, now 2.
  std::vector<std::wstring> expected{
      L"Tip0/ID=10", L"Tip0/Title=Question 10", L"Tip0/Date=2026-03-04", L"Tip0/ReplayNum=2", L"Tip0/HaveAnswer=1",
      L"Tip0/TipUrl=http://f/index.php?/topic/10-", L"Tip0/Assist=0",
      L"Tip1/ID=12", L"Tip1/Title=Question 12", L"Tip1/Date=2026-03-04", L"Tip1/ReplayNum=2", L"Tip1/HaveAnswer=1",
      L"Tip1/TipUrl=http://f/index.php?/topic/12-", L"Tip1/Assist=0",
      L"TipList/TipCount=2"};
  EXPECT_EQ(out.writes, expected);
  // One refused write makes the whole call report failure.
  out.failWrites = true;
  EXPECT_FALSE(WriteTipList(out, list, IsoFormat));
}

// "Assist" marks the assistance entry; a record without the key (an older
// version's) is judged by the reader's test, if it has one.
TEST(TipIniFormatTest, TheAssistanceMarkAndRecordsWithoutIt) {
  RecordingIni file;
  file.Set(L"TipList", L"TipCount", L"4");
  const struct {
    const wchar_t* url;
    const wchar_t* mark;  // nullptr: no key
    bool with_test;
    bool without_test;
  } cases[] = {{L"http://f/index.php?/topic/1-", L"1", true, true},
               {L"http://ask/forum/index.php?/topic/2-", L"0", false, false},
               {L"http://ask/topic/3", nullptr, true, false},
               {L"http://f/index.php?/topic/4-", nullptr, false, false}};
  // Case 2 says "0" although its address passes the test, so an explicit key wins over the test.
  // Cases 3 and 4 have no key: the test decides with it, and the answer is false without it.
  for (int i = 0; i < 4; ++i) {
    AddRecord(file, i, i + 1, cases[i].url);
    if (cases[i].mark) file.Set(L"Tip" + std::to_wstring(i), L"Assist", cases[i].mark);
  }
  TipList with_test, without_test;
  ReadTipList(file, IsoDate, &with_test, [](const TTipItem& t) { return t.TipUrl.rfind(L"http://ask/", 0) == 0; });
  ReadTipList(file, IsoDate, &without_test);
  ASSERT_EQ(with_test.size(), 4u);
  ASSERT_EQ(without_test.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(with_test[i]->IsAssist, cases[i].with_test) << i;
    EXPECT_EQ(without_test[i]->IsAssist, cases[i].without_test) << i;
  }
  RecordingIni out;
  ASSERT_TRUE(WriteTipList(out, with_test, IsoFormat));
  EXPECT_EQ(out.ReadString(L"Tip0", L"Assist", L""), L"1");
  EXPECT_EQ(out.ReadString(L"Tip2", L"Assist", L""), L"1");
  // `IsAssist` is always written out, so Tip2 gains `Assist`=1 though it was read without the key.
  EXPECT_EQ(out.ReadString(L"Tip3", L"Assist", L""), L"0");
}

TEST(TipIniFormatTest, DefaultsAndDamagedValues) {
  RecordingIni file;
  file.Set(L"TipList", L"TipCount", L"2000000000");  // a damaged count reads only what exists
  file.Set(L"Tip1", L"TipUrl", L"http://x");
  file.Set(L"Tip1", L"Date", L"not a date");
  file.Set(L"Tip1", L"ID", L"abc");
  file.Set(L"Tip1", L"HaveAnswer", L"7");
  // Only the exact section name for an in-range position is read. "Tip01", "Tip-1" and an index
  // past the int range are ignored.
  file.Set(L"Tip01", L"TipUrl", L"http://leading-zero");
  file.Set(L"Tip-1", L"TipUrl", L"http://negative");
  file.Set(L"Tip99999999999", L"TipUrl", L"http://huge");
  TipList list;
  ReadTipList(file, IsoDate, &list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->TipUrl, L"http://x");
  EXPECT_EQ(list[0]->ID, 0);
  EXPECT_EQ(list[0]->Date, 0);
  EXPECT_EQ(list[0]->Title, L"");
  // Unparsable `ID` and `Date` read as 0, the missing `Title` as empty, and `HaveAnswer` "7" as
  // true.
  EXPECT_TRUE(list[0]->HaveAnswer);

  RecordingIni empty;
  // An empty file adds nothing and leaves the earlier entry in place, so the reader only appends.
  ReadTipList(empty, IsoDate, &list);
  EXPECT_EQ(list.size(), 1u);  // appended to, nothing removed
  RecordingIni negative;
  negative.Set(L"TipList", L"TipCount", L"-3");
  AddRecord(negative, 0, 1, L"http://x");
  TipList none;
  // A negative count reads nothing, even with Tip0 present.
  ReadTipList(negative, IsoDate, &none);
  EXPECT_TRUE(none.empty());
}

}  // namespace omk
