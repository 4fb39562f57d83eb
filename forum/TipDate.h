#pragma once
// Dates of My questions: day numbers counted from 30 December 1899 (with the
// time of day as fraction), written in the user's short date format.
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
// without year is in currentYear. nullopt when the text is not such a date.
std::optional<double> ParseShortDate(const std::wstring& text, const std::wstring& pattern, int currentYear);

// "yyyy-mm-dd HH:mm:ss" (the time separator may also be "."), as the
// assistance site sends it; nullopt when malformed.
std::optional<double> ParseSiteDateTime(const std::wstring& text);

}  // namespace omk
