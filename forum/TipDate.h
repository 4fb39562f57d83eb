#pragma once
// Dates of My questions: day numbers counted from 30 December 1899 (with the
// time of day as fraction), written in the shape of the user's short date
// format but always in the Gregorian calendar and in numbers, whatever
// calendar the user sees: a file reads back the same day on every run.
#include <optional>
#include <string>

namespace omk {

// The day number of a calendar date; nullopt for an invalid date (year 1-9999).
std::optional<double> DayNumber(int year, int month, int day);
// The calendar date of a day number (the fraction ignored).
void CalendarDate(double dayNumber, int* year, int* month, int* day);

// Reads a date written in the short date pattern of the user's locale (such as
// "M/d/yyyy", "dd.MM.yyyy" or "yyyy-MM-dd"): the pattern gives the order of
// day, month and year; the numbers may be separated by any characters but
// Latin letters. Two-digit years fall within 50 years of currentYear; a date
// without year is in currentYear. A date that starts with a four-digit year
// where the pattern does not is read as year, month, day (the form written
// for dates before 1601). nullopt when the text is not such a date.
std::optional<double> ParseShortDate(const std::wstring& text, const std::wstring& pattern, int currentYear);

// The Gregorian date of dayNumber in the shape of a short date pattern: its
// order of day, month and year and the characters between them. Day and
// month take one or two digits as the pattern says (a month name becomes its
// two-digit number); the year always has four, so that no century is
// guessed when it is read. Day names, eras and other fields are left out;
// quoted text stays (the year, month and day characters of East Asian
// dates), its Latin letters turned into blanks, which the reader skips.
// A pattern without day, month or year gives "M/d/yyyy".
std::wstring FormatShortDate(double dayNumber, const std::wstring& pattern);

// "yyyy-mm-dd HH:mm:ss" (the time separator may also be "."), as the
// assistance site sends it; nullopt when malformed.
std::optional<double> ParseSiteDateTime(const std::wstring& text);

}  // namespace omk
