/*
 * Checks the day numbers and date text behind tip dates. DayNumber and CalendarDate convert
 * between a calendar date and a count of days from 30 December 1899, with a fraction for the time
 * of day. FormatShortDate writes a day in the field order of a short date pattern using Gregorian
 * numbers only, ParseShortDate reads such text back given the pattern and the current year, and
 * ParseSiteDateTime reads the site's fixed date-time form.
 */
#include "forum/TipDate.h"

#include <gtest/gtest.h>

namespace omk {

TEST(TipDateTest, DayNumbersMatchTheCalendar) {
  EXPECT_EQ(DayNumber(1899, 12, 30), 0.0);
  EXPECT_EQ(DayNumber(1900, 1, 1), 2.0);
  EXPECT_EQ(DayNumber(2026, 12, 12), 46368.0);
  EXPECT_EQ(DayNumber(2024, 2, 29), 45351.0);
  // Impossible dates, month 13 and year 0 give no number, so the optional tests false.
  EXPECT_FALSE(DayNumber(2023, 2, 29));
  EXPECT_FALSE(DayNumber(2023, 13, 1));
  EXPECT_FALSE(DayNumber(0, 1, 1));
  // Each day goes to a date and back; the fraction is dropped, and a negative day is moved half a
  // day down before truncation, so 46368.75 gives 46368 and -5.0 stays -5.
  for (double day : {0.0, 2.0, 45351.0, 46368.75, -5.0, 2958465.0}) {
    int y, m, d;
    CalendarDate(day, &y, &m, &d);
    EXPECT_EQ(DayNumber(y, m, d), static_cast<double>(static_cast<long long>(day >= 0 ? day : day - 0.5))) << day;
  }
}

TEST(TipDateTest, ShortDatesInTheUsersFormat) {
  const double dec12 = *DayNumber(2026, 12, 12), mar4 = *DayNumber(2026, 3, 4);
  struct Case {
    const wchar_t* text;
    const wchar_t* pattern;
    std::optional<double> day;
  } cases[] = {
      {L"3/4/2026", L"M/d/yyyy", mar4},      {L"04.03.2026", L"dd.MM.yyyy", mar4},
      {L"2026/3/4", L"yyyy/M/d", mar4},      {L"2026-03-04", L"yyyy-MM-dd", mar4},
      {L"04/03/26", L"dd/MM/yy", mar4},      {L"12.12.2026", L"d.M.yyyy", dec12},
      {L"4.3.", L"d.M.yyyy", mar4},          {L"4.3.99", L"d.M.yy", DayNumber(1999, 3, 4)},
      {L"2026年3月4日", L"yyyy'年'M'月'd'日'", mar4},
      {L"31/02/2026", L"dd/MM/yyyy", std::nullopt}, {L"", L"M/d/yyyy", std::nullopt},
      {L"1/2/3/4", L"M/d/yyyy", std::nullopt}, {L"12345/1/1", L"yyyy/M/d", std::nullopt},
      {L"March 4, 2026", L"M/d/yyyy", std::nullopt},
      // Written for the years before 1601 by earlier versions.
      {L"1500-07-15", L"M/d/yyyy", DayNumber(1500, 7, 15)}, {L"1500-07-15", L"dd.MM.yyyy", DayNumber(1500, 7, 15)},
  };
  // The current year 2026 fills in a missing year and places two-digit years: 26 reads as 2026 but
  // 99 as 1999; dashed year-month-day text is read whatever the pattern.
  for (const Case& c : cases) EXPECT_EQ(ParseShortDate(c.text, c.pattern, 2026), c.day) << c.text;
}

// Short date patterns of a few locales, among them those whose users see
// another calendar (th-TH, ar-SA, fa-IR): the text is Gregorian, numbers only.
struct PatternCase {
  const wchar_t* locale;
  const wchar_t* pattern;
  const wchar_t* march4;  // 4 March 2026 as written
};
// Month and day names come out as numbers or not at all, a two-digit year is written in four
// digits, quoted Latin words become blanks of their length while other quoted text stays, and a
// pattern without a year falls back to month/day/year.
const PatternCase kPatterns[] = {
    {L"en-US", L"M/d/yyyy", L"3/4/2026"},
    {L"th-TH", L"d/M/yyyy", L"4/3/2026"},
    {L"ar-SA", L"dd/MM/yy", L"04/03/2026"},
    {L"fa-IR", L"yyyy/MM/dd", L"2026/03/04"},
    {L"de-DE", L"dd.MM.yyyy", L"04.03.2026"},
    {L"hu-HU", L"yyyy. MM. dd.", L"2026. 03. 04."},
    {L"bg-BG", L"d.M.yyyy '\u0433.'", L"4.3.2026 \u0433."},
    {L"ja-JP", L"yyyy'\u5e74'M'\u6708'd'\u65e5'", L"2026\u5e743\u67084\u65e5"},
    {L"quoted Latin", L"d 'de' MM 'de' yyyy", L"4    03    2026"},
    {L"ar-EG", L"dd\u200f/MM\u200f/yyyy", L"04\u200f/03\u200f/2026"},
    {L"month name", L"dd-MMM-yy", L"04-03-2026"},
    {L"day name", L"ddd dd.MM.yyyy", L"04.03.2026"},
    {L"no year", L"dd.MM", L"3/4/2026"},
    {L"none", L"", L"3/4/2026"},
};

TEST(TipDateTest, WrittenInTheShapeOfThePatternInGregorianNumbers) {
  // The three-quarter-day fraction does not show in the written text.
  const double march4 = *DayNumber(2026, 3, 4) + 0.75;
  for (const PatternCase& c : kPatterns) EXPECT_EQ(FormatShortDate(march4, c.pattern), c.march4) << c.locale;
}

TEST(TipDateTest, WhatIsWrittenReadsBackTheSameDay) {
  const int kDays[][3] = {{2026, 3, 4}, {2026, 12, 31}, {2024, 2, 29}, {1999, 1, 1}, {2077, 6, 30},
                          {1500, 7, 15}, {1, 1, 1},     {9999, 12, 31}};
  for (const PatternCase& c : kPatterns) {
    for (const auto& d : kDays) {
      const double day = *DayNumber(d[0], d[1], d[2]);
      // With the year written in full, each text reads back to its own day, even for years 1, 1500
      // and 9999 under a two-digit-year pattern.
      const std::wstring text = FormatShortDate(day + 0.5, c.pattern);
      EXPECT_EQ(ParseShortDate(text, c.pattern, 2026), day) << c.locale << " " << d[0] << "-" << d[1] << "-" << d[2];
    }
  }
}

TEST(TipDateTest, SiteDateTimes) {
  // The time becomes the fraction: 18:00:00 is 0.75 of a day, and 06.00.00 with dots is 0.25.
  EXPECT_EQ(ParseSiteDateTime(L"2026-12-12 18:00:00"), *DayNumber(2026, 12, 12) + 0.75);
  EXPECT_EQ(ParseSiteDateTime(L"2026-12-12 06.00.00"), *DayNumber(2026, 12, 12) + 0.25);
  // Rejected: no date, a date alone, month 13, hour 24, a T between date and time, a non-digit,
  // and colon and dot mixed in one time.
  for (const wchar_t* bad : {L"", L"2026-12-12", L"2026-13-01 00:00:00", L"2026-12-12 24:00:00",
                             L"2026-12-12T10:00:00", L"2026-12-12 10:00:0x", L"2026-12-12 10:00.00"})
    EXPECT_FALSE(ParseSiteDateTime(bad)) << bad;
}

}  // namespace omk
