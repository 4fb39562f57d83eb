// Config.ini and assist.ini, written and read for real through the profile
// functions.
#include "shell/win/SettingsFiles.h"

#include <gtest/gtest.h>

#include "shell/tests/TempFolder.h"
#include "shell/tests/WinTestSupport.h"

namespace omk {
namespace {

// A leading FF FE mark is dropped and the remaining bytes are taken as wchar_t units; an odd last
// byte is ignored.
std::wstring Utf16Text(const std::string& bytes) {
  size_t skip = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + skip), (bytes.size() - skip) / 2);
}

// A stand-in for the protection of secrets with the same contract: a marked
// stored form that does not show the secret, old plain values taken as they are.
SecretCodec TestCodec() {
  SecretCodec codec;
  // Each character becomes a letter from its code mod 26 followed by the code plus one, so the
  // plain text never shows: "a" (97) gives 97 % 26 = 19, "T", then "b", stored as "sealed:Tb".
  codec.protect = [](const std::wstring& plain) {
    std::wstring stored = L"sealed:";
    for (wchar_t c : plain) {
      stored += static_cast<wchar_t>(L'A' + (c % 26));
      stored += static_cast<wchar_t>(c + 1);
    }
    return stored;
  };
  codec.reveal = [](const std::wstring& stored) {
    // A value without the prefix is an old plain value and is returned as it is; otherwise reading
    // starts at index 8, past the seven-character prefix and the first letter, and takes every
    // second character minus one: "sealed:Tb" gives 'b' - 1 = 'a'.
    if (stored.rfind(L"sealed:", 0) != 0) return stored;
    std::wstring plain;
    for (size_t i = 8; i < stored.size(); i += 2) plain += static_cast<wchar_t>(stored[i] - 1);
    return plain;
  };
  return codec;
}

// data_ holds Config.ini and program_ holds assist.ini; ConfigText decodes Config.ini as UTF-16.
class SettingsFiles : public testing::Test {
 protected:
  SettingsFiles() : data_(L"omk_data"), program_(L"omk_prog") {}
  std::wstring ConfigText() const { return Utf16Text(data_.Read(L"Config.ini")); }
  test::TempFolder data_;
  test::TempFolder program_;
  SecretCodec codec_ = TestCodec();
};

// Without a Config.ini the load reports a first run with defaults, and the save writes every key.
TEST_F(SettingsFiles, FirstStartGivesDefaultsAndExitWritesEveryKeyInOrder) {
  Settings s = LoadSettings(data_.Path(), program_.Path(), codec_);
  EXPECT_TRUE(s.first_run);
  EXPECT_EQ(s.language_name, L"English");
  EXPECT_TRUE(s.check_update);
  EXPECT_TRUE(s.get_news);
  EXPECT_EQ(s.msg_id, 0);
  EXPECT_EQ(s.pass, L"");
  EXPECT_EQ(s.user_token, L"");

  ASSERT_TRUE(SaveSettings(s, data_.Path(), program_.Path(), codec_));
  std::wstring text = ConfigText();
  size_t at = 0;
  for (const wchar_t* line : {L"[General]", L"Lang=English", L"CheckUpdate=1", L"Getnews=1", L"Msgid=0", L"Pass=",
                              L"UserName=", L"UserEmail="}) {
    size_t found = text.find(line, at);
    ASSERT_NE(found, std::wstring::npos) << std::string(line, line + wcslen(line));
    // Each search starts after the previous match, so the keys must appear in this order.
    at = found + 1;
  }
  Settings again = LoadSettings(data_.Path(), program_.Path(), codec_);
  // Once the file exists it is no longer a first run.
  EXPECT_FALSE(again.first_run);
  EXPECT_EQ(again.language_name, L"English");
}

// Runs default to 30 and are held to 1..500; days default to 60 and are held to 0..3650; a
// non-numeric value takes the default.
TEST_F(SettingsFiles, TheChangeJournalKeepsRunsAndDaysWithinBounds) {
  const struct {
    const char* file;
    int runs, days;
  } cases[] = {
      {"[General]\r\nLang=English\r\n", 30, 60},
      {"[Changes]\r\nKeepRuns=5\r\nKeepDays=7\r\n", 5, 7},
      {"[Changes]\r\nKeepRuns=0\r\nKeepDays=-3\r\n", 1, 0},  // the newest run always stays
      {"[Changes]\r\nKeepRuns=100000\r\nKeepDays=100000\r\n", 500, 3650},
      {"[Changes]\r\nKeepRuns=many\r\n", 30, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    data_.Write(L"Config.ini", c.file);
    const Settings s = LoadSettings(data_.Path(), program_.Path(), codec_);
    EXPECT_EQ(s.journal_keep_runs, c.runs);
    EXPECT_EQ(s.journal_keep_days, c.days);
  }
}

// A first run depends on whether "Lang" is present, not on its value; values that cannot be read
// take their defaults, and "Msgid=0x10" is read as hex 16.
TEST_F(SettingsFiles, StoredValuesAreReadByTheirRules) {
  struct {
    const char* file;
    bool first_run;
    const wchar_t* lang;
    bool check_update;
    bool get_news;
    int msg_id;
  } cases[] = {
      {"[General]\r\nLang=\r\n", false, L"", true, true, 0},  // empty "Lang" is no first run
      {"[General]\r\nLang=German\r\nCheckUpdate=0\r\nGetnews=0\r\nMsgid=17\r\n", false, L"German", false, false, 17},
      {"[General]\r\nCheckUpdate=abc\r\nGetnews=2\r\nMsgid=0x10\r\n", true, L"English", true, true, 16},
      {"[General]\r\nMsgid=seven\r\n", true, L"English", true, true, 0},
      {"\x01\x02garbage", true, L"English", true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    data_.Write(L"Config.ini", c.file);
    Settings s = LoadSettings(data_.Path(), program_.Path(), codec_);
    EXPECT_EQ(s.first_run, c.first_run);
    EXPECT_EQ(s.language_name, c.lang);
    EXPECT_EQ(s.check_update, c.check_update);
    EXPECT_EQ(s.get_news, c.get_news);
    EXPECT_EQ(s.msg_id, c.msg_id);
  }
  data_.Write(L"Config.ini", "[General]\r\nLang=\r\n");
  Settings s = LoadSettings(data_.Path(), program_.Path(), codec_);
  ASSERT_TRUE(SaveSettings(s, data_.Path(), program_.Path(), codec_));
  // An empty language is written back empty, not replaced by English.
  EXPECT_NE(ConfigText().find(L"Lang=\r\n"), std::wstring::npos);  // written back empty
}

// Every save writes reward=0 to assist.ini, but the step passed last runs only when a user token
// was loaded.
TEST_F(SettingsFiles, EveryExitWritesRewardAndRunsTheStepOnlyWithAToken) {
  Settings s;
  int steps = 0;
  ASSERT_TRUE(SaveSettings(s, data_.Path(), program_.Path(), codec_, [&] { ++steps; }));
  EXPECT_EQ(steps, 0);
  std::string assist = program_.Read(L"assist.ini");
  EXPECT_NE(assist.find("reward=0"), std::string::npos);

  program_.Write(L"assist.ini", "[Assist]\r\nUserToken=plain-old-token\r\nreward=1\r\n");
  s = LoadSettings(data_.Path(), program_.Path(), codec_);
  EXPECT_EQ(s.user_token, L"plain-old-token");  // an old plain value is accepted
  ASSERT_TRUE(SaveSettings(s, data_.Path(), program_.Path(), codec_, [&] { ++steps; }));
  EXPECT_EQ(steps, 1);
  assist = program_.Read(L"assist.ini");
  EXPECT_NE(assist.find("reward=0"), std::string::npos);
  EXPECT_NE(assist.find("UserToken=plain-old-token"), std::string::npos);  // never written by the main program

  // The step runs also when writing failed.
  test::TempFolder gone(L"omk_gone");
  std::wstring missing = gone.Path() + L"no\\such\\folder\\";
  // The folders do not exist, so the save fails, yet the step still runs.
  EXPECT_FALSE(SaveSettings(s, missing, missing, codec_, [&] { ++steps; }));
  EXPECT_EQ(steps, 2);
}

// The password reaches the file only through the codec, and names in Chinese and Cyrillic script
// must survive the round trip.
TEST_F(SettingsFiles, PasswordIsStoredProtectedAndNamesKeepTheirScript) {
  Settings s;
  s.pass = L"hunter2-secret";
  s.user_name = L"\u5f20\u4f1f \u0418\u0432\u0430\u043d";
  s.user_email = L"someone@example.org";
  ASSERT_TRUE(SaveSettings(s, data_.Path(), program_.Path(), codec_));
  std::string bytes = data_.Read(L"Config.ini");
  std::wstring text = Utf16Text(bytes);
  // The UTF-16 text and the raw bytes are both searched, so the plain password must appear in
  // neither encoding.
  EXPECT_EQ(text.find(L"hunter2"), std::wstring::npos);
  EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
  Settings back = LoadSettings(data_.Path(), program_.Path(), codec_);
  EXPECT_EQ(back.pass, L"hunter2-secret");
  EXPECT_EQ(back.user_name, s.user_name);
  EXPECT_EQ(back.user_email, s.user_email);

  data_.Write(L"Config.ini", "[General]\r\nLang=English\r\nPass=plainpass\r\n");
  // A plain value without the codec's prefix is read as it stands.
  EXPECT_EQ(LoadSettings(data_.Path(), program_.Path(), codec_).pass, L"plainpass");
}

// The program is killed at each step of its save at exit: Config.ini and
// assist.ini then read back whole, the old values or the new ones, never a mix.
TEST_F(SettingsFiles, AKillDuringTheSaveLeavesEachFileOldOrNew) {
  // The probe saves new_settings and ends itself once step kill_at has finished; at 9 Config.ini
  // is already replaced.
  const std::wstring probe = test::WinePath(OMK_PROBE_LINUX);
  Settings old_settings;
  old_settings.language_name = L"English";
  old_settings.msg_id = 7;
  old_settings.user_name = L"Old \u00c5sa";
  old_settings.user_email = L"old@example.org";
  // As the probe saves them.
  Settings new_settings;
  new_settings.language_name = L"Deutsch";
  new_settings.check_update = false;
  new_settings.get_news = false;
  new_settings.msg_id = 42;
  new_settings.user_name = L"\u0418\u0432\u0430\u043d \u5f20\u4f1f";
  new_settings.user_email = L"new@example.org";
  auto same = [](const Settings& a, const Settings& b) {
    return a.language_name == b.language_name && a.check_update == b.check_update && a.get_news == b.get_news &&
           a.msg_id == b.msg_id && a.pass == b.pass && a.user_name == b.user_name && a.user_email == b.user_email;
  };
  // Steps: the copy made Unicode, seven values, Config.ini replaced, then
  // assist.ini's value and its replacement; 0 never kills.
  const struct {
    int kill_at;
    bool config_new;
    bool assist_new;
  } cases[] = {{1, false, false}, {2, false, false}, {5, false, false}, {8, false, false},
               {9, true, false},  {10, true, false}, {11, true, true},  {0, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "killed at step " << c.kill_at);
    // Each case starts over from the same files: old settings saved and assist.ini reset to
    // reward=1.
    ASSERT_TRUE(SaveSettings(old_settings, data_.Path(), program_.Path(), codec_));
    program_.Write(L"assist.ini", "[Assist]\r\nreward=1\r\n");
    // The trailing backslash goes, since a backslash before a closing quote would escape it on the
    // probe's command line.
    auto unslashed = [](const std::wstring& folder) { return folder.substr(0, folder.size() - 1); };
    const int code = test::RunToEnd(probe, L"savekill \"" + unslashed(data_.Path()) + L"\" \"" +
                                               unslashed(program_.Path()) + L"\" " + std::to_wstring(c.kill_at));
    // A killed probe exits with 99; an untouched run exits with 0.
    EXPECT_EQ(code, c.kill_at == 0 ? 0 : 99);
    Settings back = LoadSettings(data_.Path(), program_.Path(), codec_);
    // All seven fields must match one complete set, so a mix of old and new values fails.
    EXPECT_TRUE(same(back, c.config_new ? new_settings : old_settings))
        << "Config.ini holds " << testing::PrintToString(back.language_name) << ", " << back.msg_id << ", "
        << testing::PrintToString(back.user_email);
    std::string assist = program_.Read(L"assist.ini");
    // reward=0 is what the probe's save writes, so it marks assist.ini as replaced.
    EXPECT_NE(assist.find(c.assist_new ? "reward=0" : "reward=1"), std::string::npos) << assist;
  }
}

}  // namespace
}  // namespace omk
