/*
 * Converts between Gregorian dates and day numbers with Hinnant's civil-day algorithm shifted by
 * kEpochOffset, and reads and writes short dates through those numbers. ParseShortDate takes the
 * order of day, month and year from the pattern through FieldOrder and assigns them the numbers
 * that SplitNumbers finds. FormatShortDate walks the same pattern in runs of equal letters and
 * writes only numbers, with four-digit years, so the text it writes reads back to the same day.
 * ParseSiteDateTime checks a fixed-width timestamp and adds the time as a fraction of a day.
 */
#include "forum/TipDate.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace omk {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

const long long kEpochOffset = 25569;  // 1899-12-30 to 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The numbers of text with the length of each; false on letters or too many digits.
bool SplitNumbers(const std::wstring& text, std::vector<int>* numbers, std::vector<size_t>* lengths) {
  size_t i = 0;
  while (i < text.size()) {
    wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') {
      size_t start = i;
      int value = 0;
      while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        // A fifth digit rejects the text, so value never exceeds 9999 and cannot overflow.
        if (i - start >= 4) return false;
        value = value * 10 + (text[i] - L'0');
        ++i;
      }
      numbers->push_back(value);
      lengths->push_back(i - start);
    } else if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) {
      return false;  // a month name: not a date of numbers
    } else {
      // Any other character separates numbers, non-Latin letters included: "2024年5月1日" gives 2024,
      // 5 and 1.
      ++i;
    }
  }
  return true;
}

wchar_t FieldLetter(wchar_t c) { return c == L'D' ? L'd' : (c == L'm' ? L'M' : (c == L'Y' ? L'y' : c)); }

constexpr wchar_t kFallbackPattern[] = L"M/d/yyyy";

// The order of day, month and year by their first appearance in pattern;
// empty when one of them is missing.
std::wstring FieldOrder(const std::wstring& pattern) {
  std::wstring order;
  bool quoted = false;
  for (wchar_t c : pattern) {
    // Letters inside quotes are skipped: "d 'de' MMMM 'de' yyyy" gives "dMy", because the d of
    // 'de' does not count.
    if (c == L'\'') quoted = !quoted;
    const wchar_t p = FieldLetter(c);
    if (!quoted && (p == L'd' || p == L'M' || p == L'y') && order.find(p) == std::wstring::npos) order += p;
  }
  // "MM/yyyy" has no day, so it gives an empty order, which the callers replace with the
  // fallback's.
  return order.size() == 3 ? order : std::wstring();
}

std::wstring Digits(int value, int width) {
  wchar_t buf[16] = {};
  swprintf(buf, 16, L"%0*d", width, value);
  return buf;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

}  // namespace

std::optional<double> DayNumber(int year, int month, int day) {
  // The month is checked before DaysInMonth is called, so its table is never indexed out of range.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                             kEpochOffset);
}

void CalendarDate(double dayNumber, int* year, int* month, int* day) {
  long long z = static_cast<long long>(std::floor(dayNumber)) - kEpochOffset + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

std::optional<double> ParseShortDate(const std::wstring& text, const std::wstring& pattern, int currentYear) {
  std::wstring order = FieldOrder(pattern);
  if (order.empty()) order = FieldOrder(kFallbackPattern);
  std::vector<int> numbers;
  std::vector<size_t> lengths;
  if (!SplitNumbers(text, &numbers, &lengths)) return std::nullopt;
  // "1600-03-01" read with "dd.MM.yyyy" would give day 1600, so a leading four-digit number forces
  // year, month, day instead.
  if (numbers.size() == 3 && lengths[0] == 4 && order[0] != L'y') order = L"yMd";
  int day = 0, month = 0, year = currentYear;
  bool shortYear = false;
  if (numbers.size() == 3) {
    for (size_t i = 0; i < 3; ++i) {
      if (order[i] == L'd') day = numbers[i];
      if (order[i] == L'M') month = numbers[i];
      if (order[i] == L'y') {
        year = numbers[i];
        shortYear = lengths[i] <= 2;
      }
    }
  } else if (numbers.size() == 2) {
    // With two numbers the year is taken out of the order, and day and month follow what remains:
    // with "dd.MM.yyyy", "5.3" is 5 March of currentYear.
    std::wstring dm = order;
    dm.erase(dm.find(L'y'), 1);
    day = dm[0] == L'd' ? numbers[0] : numbers[1];
    month = dm[0] == L'M' ? numbers[0] : numbers[1];
  } else {
    return std::nullopt;
  }
  // Example with currentYear 2024: "75" gives 2075, which is above 2074, so it becomes 1975; "30"
  // gives 2030; "74" stays 2074.
  if (shortYear) {
    year += (currentYear / 100) * 100;
    if (year > currentYear + 50) year -= 100;
    if (year <= currentYear - 50) year += 100;
  }
  // DayNumber rejects dates that the fields allow but the calendar does not, such as 31 February.
  return DayNumber(year, month, day);
}

std::wstring FormatShortDate(double dayNumber, const std::wstring& pattern) {
  int year = 0, month = 0, day = 0;
  CalendarDate(dayNumber, &year, &month, &day);
  // A pattern without all three fields is read with the fallback's order too.
  const std::wstring shape = FieldOrder(pattern).empty() ? kFallbackPattern : pattern;
  std::wstring out;
  bool quoted = false;
  for (size_t i = 0; i < shape.size();) {
    const wchar_t c = shape[i];
    if (c == L'\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    // The length of the run of equal letters picks the width, so "dd" gives two-digit days.
    size_t run = 1;
    while (i + run < shape.size() && shape[i + run] == c) ++run;
    if (quoted || !IsAsciiLetter(c)) {
      // Text in quotes stays, such as the characters of year, month and day
      // of East Asian dates; Latin letters, which would stop the reader, become blanks.
      out.append(run, IsAsciiLetter(c) ? L' ' : c);
      i += run;
      continue;
    }
    const wchar_t field = FieldLetter(c);
    // The year gets four digits for any run, "yy" included; a month run of three or four letters,
    // which is a month name, writes the two-digit number.
    if (field == L'y') out += Digits(year, 4);
    if (field == L'M') out += Digits(month, run >= 2 ? 2 : 1);
    // Runs of three or more d are day names and write nothing.
    if (field == L'd' && run <= 2) out += Digits(day, static_cast<int>(run));
    i += run;
  }
  // Only blanks are cut, such as those a dropped field or quoted Latin letters leave at either
  // end; other characters beside a dropped field stay.
  const size_t first = out.find_first_not_of(L" ");
  const size_t last = out.find_last_not_of(L" ");
  return first == std::wstring::npos ? std::wstring() : out.substr(first, last - first + 1);
}

std::optional<double> ParseSiteDateTime(const std::wstring& text) {
  // yyyy-mm-dd HH:mm:ss
  if (text.size() != 19 || text[4] != L'-' || text[7] != L'-' || text[10] != L' ') return std::nullopt;
  wchar_t sep = text[13];
  if ((sep != L':' && sep != L'.') || text[16] != sep) return std::nullopt;
  auto num = [&](size_t at, size_t n, int* out) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < L'0' || text[i] > L'9') return false;
      v = v * 10 + (text[i] - L'0');
    }
    *out = v;
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!num(0, 4, &y) || !num(5, 2, &mo) || !num(8, 2, &d) || !num(11, 2, &h) || !num(14, 2, &mi) || !num(17, 2, &s))
    return std::nullopt;
  if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  auto day = DayNumber(y, mo, d);
  if (!day) return std::nullopt;
  // The time becomes a fraction of a day: 12:00:00 adds 0.5.
  return *day + (h * 3600 + mi * 60 + s) / 86400.0;
}

}  // namespace omk
