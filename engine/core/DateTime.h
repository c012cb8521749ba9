// A moment on the device's wall clock, in whole seconds since the Unix epoch, seen in the local
// time zone of the process. Player data stores moments as local text "YYYY-MM-DDTHH:MM:SS".
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int64_t epochSeconds = 0;

  // Local midnight starting 0001-01-01, the earliest moment the text form can hold.
  static DateTime MinValue();
  // The moment shown locally as the given fields. Fields are taken as a plain calendar date and
  // clock time (no range check; use ParseLocalText for outside input). A local time skipped by a
  // daylight-saving change moves forward by the skip; a repeated one resolves to the earlier moment.
  static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // "YYYY-MM-DDTHH:MM:SS" in local time.
  std::string ToLocalText() const;
  // Exactly that form with every field in range (years 0001-9999, real calendar days);
  // anything else is nullopt.
  static std::optional<DateTime> ParseLocalText(std::string_view text);

  DateTime AddSeconds(int64_t seconds) const { return DateTime{epochSeconds + seconds}; }
  DateTime AddMinutes(int64_t minutes) const { return AddSeconds(minutes * 60); }
  DateTime AddHours(int64_t hours) const { return AddSeconds(hours * 3600); }
  // Calendar days: the same local clock time that many days later, so a midnight stays a midnight
  // across daylight-saving changes.
  DateTime AddDays(int64_t days) const;
  // Local midnight at the start of the same local day.
  DateTime LocalDate() const;

  // Local broken-down fields. Month 1-12, day 1-31, day of week 0 (Sunday) to 6.
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;

  friend int64_t operator-(DateTime a, DateTime b) { return a.epochSeconds - b.epochSeconds; }
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Local text, for test failure messages and logs.
std::ostream& operator<<(std::ostream& out, DateTime t);

// Days between 1970-01-01 and the given proleptic Gregorian date (negative before it).
int64_t DaysFromCivil(int64_t year, int month, int day);
bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);

}  // namespace engine
