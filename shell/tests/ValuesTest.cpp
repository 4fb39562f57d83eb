// Values read from the language and server files.
#include <gtest/gtest.h>

#include <map>

#include "shell/LangCodes.h"
#include "platform/ServerSettings.h"

namespace omk {
namespace {

// LanguageIdText gives four upper-case hex digits, so 0x040c gives "040C". A list serves an id
// only when the id equals a whole bar-separated part, compared in upper case ("0c04" matches
// "0C04"). No part is trimmed, so "0804 " fails, and the empty id matches the empty part in
// "a||b".
TEST(LangCodes, ListsAreMatchedInUpperCaseAtEveryBar) {
  EXPECT_EQ(LanguageIdText(0x0804), L"0804");
  EXPECT_EQ(LanguageIdText(0x040c), L"040C");
  struct {
    const wchar_t* list;
    const wchar_t* id;
    bool expected;
  } cases[] = {
      {L"0804|1004", L"0804", true}, {L"0804|1004", L"1004", true}, {L"0c04|1004", L"0C04", true},
      {L"040c", L"040C", true},      {L"0409", L"0804", false},     {L"", L"0804", false},
      {L"08041004", L"0804", false}, {L"|0804|", L"0804", true},    {L"0804 |1004", L"0804", false},
      {L"a||b", L"", true},  // empty parts count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LangCodeListServes(c.list, c.id), c.expected);
  }
}

// Names match case-insensitively, as "russian_charset" shows; an unknown or empty name gives -1.
TEST(LangCodes, CharsetNamesAreThoseOfWindows) {
  EXPECT_EQ(CharsetFromName(L"ANSI_CHARSET"), 0);
  EXPECT_EQ(CharsetFromName(L"GB2312_CHARSET"), 134);
  EXPECT_EQ(CharsetFromName(L"russian_charset"), 204);
  EXPECT_EQ(CharsetFromName(L"SHIFTJIS_CHARSET"), 128);
  EXPECT_EQ(CharsetFromName(L"KLINGON_CHARSET"), -1);
  EXPECT_EQ(CharsetFromName(L""), -1);
}

TEST(ServerSettings, BuildValuesAndOverrides) {
  // A null reader applies no overrides, so these expectations pin the values built in.
  ServerSettings built = ApplyServerOverrides(BuildServerSettings(), nullptr);
  EXPECT_EQ(built.web_site, L"http://www.orvelsoft.example");
  EXPECT_EQ(built.help_forum, L"http://forum.orvelsoft.example");
  EXPECT_EQ(built.ad_host, L"http://ad.orvelsoft.example");
  EXPECT_EQ(built.assist_interface, L"http://assist.orvelsoft.example/");
  EXPECT_EQ(built.assist_site, L"http://ask.orvelsoft.example/");
  EXPECT_EQ(built.forum_access_key, L"e755ae877826fe1449bba74947f65aba");
  EXPECT_EQ(built.forum_fallback_password, L"Tnpw508");

  std::map<std::wstring, std::wstring> file = {
      {L"Addresses/WebSite", L"  http://127.0.0.1:8080/ "},
      {L"Addresses/AssistSite", L"http://127.0.0.1:8080/ask"},
      {L"Addresses/HelpForum", L""},  // empty: the build's value
      {L"Forum/AccessKey", L"k"},
  };
  ServerSettings s = ApplyServerOverrides(BuildServerSettings(), [&](const wchar_t* section, const wchar_t* key) {
    // The map's keys join section and key with a slash, e.g. "Addresses/WebSite".
    auto it = file.find(std::wstring(section) + L"/" + key);
    return it == file.end() ? std::nullopt : std::optional<std::wstring>(it->second);
  });
  EXPECT_EQ(s.web_site, L"http://127.0.0.1:8080");
  EXPECT_EQ(s.assist_site, L"http://127.0.0.1:8080/ask/");
  // An empty value counts as absent and keeps the build's value.
  EXPECT_EQ(s.help_forum, built.help_forum);
  EXPECT_EQ(s.forum_access_key, L"k");
  // A key the reader lacks leaves the build's value.
  EXPECT_EQ(s.forum_fallback_password, L"Tnpw508");
}

}  // namespace
}  // namespace omk
