#include "forum/TipDate.h"

#include <gtest/gtest.h>

namespace omk {

TEST(TipDateTest, DayNumbersMatchTheCalendar) {
  EXPECT_EQ(DayNumber(1899, 12, 30), 0.0);
  EXPECT_EQ(DayNumber(1900, 1, 1), 2.0);
  EXPECT_EQ(DayNumber(2026, 12, 12), 46368.0);
  EXPECT_EQ(DayNumber(2024, 2, 29), 45351.0);
  EXPECT_FALSE(DayNumber(2023, 2, 29));
  EXPECT_FALSE(DayNumber(2023, 13, 1));
  EXPECT_FALSE(DayNumber(0, 1, 1));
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
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShortDate(c.text, c.pattern, 2026), c.day) << c.text;
}

TEST(TipDateTest, SiteDateTimes) {
  EXPECT_EQ(ParseSiteDateTime(L"2026-12-12 18:00:00"), *DayNumber(2026, 12, 12) + 0.75);
  EXPECT_EQ(ParseSiteDateTime(L"2026-12-12 06.00.00"), *DayNumber(2026, 12, 12) + 0.25);
  for (const wchar_t* bad : {L"", L"2026-12-12", L"2026-13-01 00:00:00", L"2026-12-12 24:00:00",
                             L"2026-12-12T10:00:00", L"2026-12-12 10:00:0x", L"2026-12-12 10:00.00"})
    EXPECT_FALSE(ParseSiteDateTime(bad)) << bad;
}

}  // namespace omk
