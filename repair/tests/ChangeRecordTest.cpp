// The journal's line form, without Windows: every kind of entry reads back
// as written, a journal cut at any byte reads back every complete entry, and
// changes to the same place are recognised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair/ChangeRecord.h"
#include "repair/ChangeWords.h"

namespace omk {
namespace {

// Seven entries that push the line form at its edges: an empty value name, a real tab and
// backslashes in a key path, non-ASCII characters in a file path, a size beyond 32 bits, a real
// newline beside a literal backslash-n, and CR LF at the end of an action.
std::vector<ChangeEntry> SampleEntries() {
  std::vector<ChangeEntry> entries(7);
  entries[0].Kind = ChangeKind::Value;
  entries[0].Root = L"HKCU";
  entries[0].View = L"64";
  entries[0].Path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  entries[0].Name = L"DisableTaskMgr";
  // The leading true marks the data as present. With only Before set, the entry records a removed
  // value. Entry 1 sets only After, so it records an added one.
  entries[0].Before = {true, 4, {1, 0, 0, 0}};
  entries[1].Kind = ChangeKind::Value;
  entries[1].Root = L"HKCR";
  entries[1].Path = L"lnkfile";
  entries[1].Name = L"";  // the default value
  // Records that the change also created this key.
  entries[1].CreatedKey = L"lnkfile";
  entries[1].After = {true, 1, {'a', 0, '\t', 0, 0, 0}};
  entries[2].Kind = ChangeKind::Key;
  entries[2].Root = L"HKLM";
  entries[2].View = L"32";
  // The path holds a real tab character as well as backslashes, so both have to be escaped and
  // read back unchanged.
  entries[2].Path = L"Software\\Tab\there\\Back\\slash";
  entries[2].Backup = L"0001.key";
  entries[3].Kind = ChangeKind::File;
  entries[3].Path = L"C:\\Users\\Zo\u00eb\\Start Menu\\Programs\\Startup\\Helper \u65e5\u672c.lnk";
  entries[3].Backup = L"0002.bak";
  // 5000000000 is larger than any 32-bit value, so the size has to survive as 64 bits.
  entries[3].Size = 5000000000ull;
  entries[4].Kind = ChangeKind::Service;
  entries[4].Path = L"AudioHelper";
  // DescribeChange turns a start of 2 into 3 as "automatic to manual".
  entries[4].StartBefore = 2, entries[4].StateBefore = 4, entries[4].StartAfter = 3, entries[4].StateAfter = 4;
  entries[5].Kind = ChangeKind::Task;
  entries[5].Path = L"Updater";
  // A real newline and a literal backslash followed by n sit side by side; the escaping must keep
  // them apart, or the line would also split in the journal.
  entries[5].Definition = L"program=C:\\u.exe\ncomment=two\\nlines\n";
  entries[6].Kind = ChangeKind::Action;
  entries[6].Name = L"command";
  entries[6].Path = L"ipconfig/flushdns\r\n";
  return entries;
}

// The run line has to come first. Each entry then adds one line of its own.
std::string SampleJournal(const std::vector<ChangeEntry>& entries) {
  std::string text = EncodeRunLine(L"itTaskMgrDisabled", L"Task Manager disabled", L"2026-12-13 12:00:03");
  for (const ChangeEntry& entry : entries) text += EncodeEntryLine(entry);
  return text;
}

// No restore or undo marks are written, so every Restored flag stays false and Undone stays false.
TEST(ChangeRecord, EveryKindReadsBackAsWritten) {
  const std::vector<ChangeEntry> entries = SampleEntries();
  ChangeRun run;
  ASSERT_TRUE(ParseRun(SampleJournal(entries), run));
  EXPECT_EQ(run.Issue, L"itTaskMgrDisabled");
  EXPECT_EQ(run.Title, L"Task Manager disabled");
  EXPECT_EQ(run.Started, L"2026-12-13 12:00:03");
  ASSERT_EQ(run.Entries.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(run.Entries[i], entries[i]) << i;
  EXPECT_EQ(run.Restored, std::vector<bool>(entries.size(), false));
  EXPECT_FALSE(run.Undone);
}

// Simulates a write cut short at every byte offset, from an empty file to the whole journal.
TEST(ChangeRecord, AJournalCutAtAnyByteReadsBackEveryCompleteEntry) {
  const std::vector<ChangeEntry> entries = SampleEntries();
  const std::string text = SampleJournal(entries);
  std::vector<size_t> lineEnds;
  // Each offset points just past a newline. This only works if every encoded line ends in exactly
  // one raw newline and holds no other.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') lineEnds.push_back(i + 1);
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    size_t complete = 0;
    while (complete < lineEnds.size() && lineEnds[complete] <= cut) ++complete;
    ChangeRun run;
    // Without a complete run line there is no journal, so parsing must fail.
    if (complete == 0) {
      EXPECT_FALSE(ParseRun(text.substr(0, cut), run)) << cut;
      continue;
    }
    ASSERT_TRUE(ParseRun(text.substr(0, cut), run)) << cut;
    // The first complete line is the run line, so entries number one fewer. The partial line after
    // the last newline is dropped.
    ASSERT_EQ(run.Entries.size(), complete - 1) << cut;
    for (size_t i = 0; i < run.Entries.size(); ++i) EXPECT_EQ(run.Entries[i], entries[i]) << cut;
  }
}

TEST(ChangeRecord, DamagedLinesAreSkippedAndLaterMarksStillCount) {
  const std::vector<ChangeEntry> entries = SampleEntries();
  std::string text = SampleJournal(entries);
  // A torn line that a later append closed, a flipped byte and an unknown record.
  std::string torn = EncodeEntryLine(entries[0]);
  torn.resize(torn.size() / 2);
  std::string flipped = EncodeEntryLine(entries[1]);
  // One case bit toggled in a single byte; the line must be rejected as a whole and not read as
  // some other entry.
  flipped[3] ^= 0x20;
  // Mark 99 names no entry; parsing must still succeed. The entry count must stay at the sample's
  // seven, so the torn, flipped and unknown lines all add nothing.
  text += torn + "\n" + flipped + EncodeFields({L"future", L"x"}) + EncodeRestoredLine(6) + EncodeRestoredLine(99) +
          EncodeUndoneLine(L"2026-12-14 08:00:00");
  ChangeRun run;
  ASSERT_TRUE(ParseRun(text, run));
  EXPECT_EQ(run.Entries.size(), entries.size());
  EXPECT_TRUE(run.Restored[6]);
  EXPECT_FALSE(run.Restored[0]);
  EXPECT_TRUE(run.Undone);
  EXPECT_EQ(run.UndoneAt, L"2026-12-14 08:00:00");
  // Without its run line first a file is no journal.
  EXPECT_FALSE(ParseRun(EncodeEntryLine(entries[0]) + SampleJournal(entries), run));
}

// Text form of registry data: "-" for absent, or a type number, a colon and two lowercase hex
// digits per byte.
TEST(ChangeRecord, RegistryDataText) {
  const struct {
    const wchar_t* text;
    bool valid;
    RegData data;
  } cases[] = {
      {L"-", true, {}},
      {L"4:01000000", true, {true, 4, {1, 0, 0, 0}}},
      {L"3:", true, {true, 3, {}}},
      {L"1:6100", true, {true, 1, {0x61, 0}}},
      {L"1:610", false, {}},
      {L"1:6G", false, {}},
      {L"1:6A", false, {}},
      {L":00", false, {}},
      {L"4294967296:00", false, {}},
      {L"", false, {}},
  };
  for (const auto& c : cases) {
    RegData data;
    // Pre-set to a foreign type, so a valid parse has to overwrite every field, as "-" giving {}
    // shows.
    data.Type = 77;
    EXPECT_EQ(ParseRegData(c.text, data), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(data, c.data) << c.text;
    // The written text must match the input exactly, which makes lowercase hex the one accepted
    // form.
    EXPECT_EQ(RegDataText(data), c.text);
  }
}

TEST(ChangeRecord, PlacesOverlapOnlyWithinOneRootViewAndKeyTree) {
  // Builders for the two registry kinds and for the kinds placed by path alone.
  auto value = [](const wchar_t* root, const wchar_t* view, const wchar_t* path, const wchar_t* name) {
    ChangeEntry e;
    e.Kind = ChangeKind::Value;
    e.Root = root, e.View = view, e.Path = path, e.Name = name;
    return e;
  };
  auto key = [](const wchar_t* root, const wchar_t* view, const wchar_t* path) {
    ChangeEntry e;
    e.Kind = ChangeKind::Key;
    e.Root = root, e.View = view, e.Path = path;
    return e;
  };
  auto other = [](ChangeKind kind, const wchar_t* path) {
    ChangeEntry e;
    e.Kind = kind;
    e.Path = path;
    return e;
  };
  const struct {
    ChangeEntry a, b;
    bool overlap;
  } cases[] = {
      {value(L"HKCU", L"64", L"Software\\P", L"A"), value(L"HKCU", L"64", L"software\\p", L"a"), true},
      {value(L"HKCU", L"64", L"Software\\P", L"A"), value(L"HKCU", L"64", L"Software\\P", L"B"), false},
      {value(L"HKCU", L"64", L"Software\\P", L"A"), value(L"HKLM", L"64", L"Software\\P", L"A"), false},
      {value(L"HKLM", L"64", L"Software\\P", L"A"), value(L"HKLM", L"32", L"Software\\P", L"A"), false},
      {key(L"HKLM", L"", L"Software\\P"), value(L"HKLM", L"", L"Software\\P\\Q", L"A"), true},
      {value(L"HKLM", L"", L"Software\\P", L"A"), key(L"HKLM", L"", L"Software\\P"), true},
      {key(L"HKLM", L"", L"Software\\P"), key(L"HKLM", L"", L"Software\\Pa"), false},
      {other(ChangeKind::File, L"C:\\A\\b.lnk"), other(ChangeKind::File, L"c:\\a\\B.LNK"), true},
      {other(ChangeKind::File, L"C:\\A"), other(ChangeKind::File, L"C:\\A\\b.lnk"), false},
      {other(ChangeKind::Service, L"Audio"), other(ChangeKind::Task, L"Audio"), false},
      {other(ChangeKind::Service, L"Audio"), other(ChangeKind::Service, L"AUDIO"), true},
      {other(ChangeKind::Action, L"ipconfig"), other(ChangeKind::Action, L"ipconfig"), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(PlacesOverlap(PlaceOf(cases[i].a), PlaceOf(cases[i].b)), cases[i].overlap) << i;
}

TEST(ChangeRecord, OnlyActionsAndFilesNotKeptAreIrreversible) {
  std::vector<ChangeEntry> entries = SampleEntries();
  // Every sample entry but the action is reversible.
  for (const ChangeEntry& entry : entries) EXPECT_EQ(IsReversible(entry), entry.Kind != ChangeKind::Action);
  entries[3].Backup.clear();
  // A file entry without a backup copy cannot be restored.
  EXPECT_FALSE(IsReversible(entries[3]));
}

TEST(ChangeWords, SaysWhatChangedInPlainWords) {
  const std::vector<ChangeEntry> entries = SampleEntries();
  // The translator receives a message key and the default text. This one always returns the
  // default.
  const ChangeTranslator english = [](const wchar_t*, const wchar_t* def) { return std::wstring(def); };
  const wchar_t* expected[] = {
      L"Removed value DisableTaskMgr = 1 from HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
      L"Added value (Default) = \"a\t\" to HKCR\\lnkfile",
      L"Removed key HKLM\\Software\\Tab\there\\Back\\slash with everything in it",
      L"Removed file C:\\Users\\Zo\u00eb\\Start Menu\\Programs\\Startup\\Helper \u65e5\u672c.lnk",
      L"Changed the start of service AudioHelper from automatic to manual",
      L"Removed scheduled task Updater",
      L"Ran ipconfig/flushdns\r\n (cannot be undone)",
  };
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(DescribeChange(entries[i], english), expected[i]) << i;

  ChangeEntry notKept = entries[3];
  notKept.Backup.clear();
  EXPECT_NE(DescribeChange(notKept, english).find(L"(too large to keep a copy: cannot be undone)"), std::wstring::npos);
  // A translation puts the names where its own sentence needs them.
  const ChangeTranslator german = [](const wchar_t* key, const wchar_t* def) {
    // Only the removed-value message is replaced. Its %1, %2 and %3 (name, data, place) move to
    // where the German sentence needs them.
    return std::wstring(key) == L"ValueRemoved" ? L"Wert %1 (%2) aus %3 entfernt" : std::wstring(def);
  };
  EXPECT_EQ(DescribeChange(entries[0], german),
            L"Wert DisableTaskMgr (1) aus HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System entfernt");
}

TEST(ChangeWords, RegistryDataAsAPersonReadsIt) {
  // Little-endian UTF-16 bytes, low byte first, taken from each character.
  auto utf16 = [](const std::wstring& text) {
    std::vector<uint8_t> bytes;
    for (wchar_t c : text) {
      bytes.push_back(static_cast<uint8_t>(c & 0xff));
      bytes.push_back(static_cast<uint8_t>((c >> 8) & 0xff));
    }
    return bytes;
  };
  const struct {
    RegData data;
    const wchar_t* text;
  } cases[] = {
      {{true, 4, {0xff, 0xff, 0xff, 0xff}}, L"4294967295"},
      {{true, 4, {1, 0}}, L"01 00"},  // too short for a number
      {{true, 11, {1, 0, 0, 0, 0, 0, 0, 1}}, L"72057594037927937"},
      {{true, 1, utf16(std::wstring(L"Windows Internet Explorer", 26))}, L"\"Windows Internet Explorer\""},
      {{true, 2, utf16(L"%windir%")}, L"\"%windir%\""},  // without its end: still shown
      {{true, 7, utf16(std::wstring(L"a\0b\0\0", 5))}, L"\"a\", \"b\""},
      {{true, 7, {}}, L"\"\""},
      {{true, 3, std::vector<uint8_t>(40, 0xab)},
       L"ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ..."},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeRegData(c.data), c.text);
  // Only placeholders that have an argument are replaced. A lone % and %9 with no ninth argument
  // stay as written.
  EXPECT_EQ(FillIn(L"%2 before %1, 100% and %9", {L"a", L"b"}), L"b before a, 100% and %9");
}

}  // namespace
}  // namespace omk
