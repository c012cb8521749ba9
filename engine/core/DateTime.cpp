/*
 * Converts between epoch seconds and local calendar fields. Towards fields, the zone offset in
 * effect is added and the sum is split into whole days and seconds of the day. Towards a moment,
 * the fields become local seconds and FromLocalSeconds looks for an offset that is really in
 * effect at the result. AddDays and LocalDate go through both directions, so they count in local
 * days and not in blocks of 24 hours. Nothing is cached, and each accessor converts again.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

struct Civil {
  int64_t year;
  int month;
  int day;
};

// Inverse of DaysFromCivil (proleptic Gregorian calendar, any year).
Civil CivilFromDays(int64_t days) {
  // Moves day zero from 1970-01-01 to 0000-03-01. With years starting in March, the leap day is
  // the last day of its year.
  days += 719468;
  // Rounds down for negative days too: day -1 gives (-1 - 146096) / 146097 = -1, not 0.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;                                    // [0, 146096]
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999, which gives year 399; without the last term it would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  // Months count from March as 0. Day 31 gives (155 + 2) / 153 = 1, April, and the next line gives
  // 31 - 31 + 1 = 1, the first.
  const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  return Civil{yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds towards minus infinity where C++ division rounds towards zero: -1 second over 86400 is
// day -1, so it falls on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Seconds east of UTC in effect at the moment. Only the offset comes from the C library; the
// calendar arithmetic is ours, so every year of the text form converts, whatever mktime handles.
int64_t UtcOffsetAt(int64_t epochSeconds) {
  const time_t t = static_cast<time_t>(epochSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

struct LocalFields {
  int64_t year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
  int dayOfWeek;
};

LocalFields ToLocalFields(int64_t epochSeconds) {
  const int64_t local = epochSeconds + UtcOffsetAt(epochSeconds);
  const int64_t days = FloorDiv(local, kSecondsPerDay);
  // Stays within 0 to 86399 even before 1970, because days was rounded down.
  const int64_t secs = local - days * kSecondsPerDay;
  const Civil c = CivilFromDays(days);
  // 1970-01-01 was a Thursday (4).
  const int dow = static_cast<int>(((days % 7) + 7 + 4) % 7);
  return LocalFields{c.year,
                     c.month,
                     c.day,
                     static_cast<int>(secs / 3600),
                     static_cast<int>(secs / 60 % 60),
                     static_cast<int>(secs % 60),
                     dow};
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The moment shown locally as `local` (local seconds counted as if they were UTC).
int64_t FromLocalSeconds(int64_t local) {
  // Offsets never reach a day, so the offsets a day either side bracket any change; the middle
  // guess catches zones that changed twice within two days.
  const std::array<int64_t, 3> offsets = {UtcOffsetAt(local - kSecondsPerDay), UtcOffsetAt(local - UtcOffsetAt(local)),
                                          UtcOffsetAt(local + kSecondsPerDay)};
  bool found = false;
  int64_t best = 0;
  for (int64_t off : offsets) {
    const int64_t t = local - off;
    // A guess counts only if its offset is in effect at the moment it produces.
    if (UtcOffsetAt(t) != off) continue;
    // A repeated local time passes with two offsets. For 02:30 (9000 s) as clocks go from +2 h to
    // +1 h, the results are 1800 and 5400, and the earlier one is kept.
    if (!found || t < best) best = t;
    found = true;
  }
  // A skipped local time: read it with the offset from before the change, which lands after it.
  return found ? best : local - offsets[0];
}

// The caller must make sure that pos + count lies within the text. Signs and spaces are refused,
// and out is written only on success.
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // No day number from 1 up passes a check against 0, so a bad month fails together with its day.
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[static_cast<size_t>(month - 1)];
}

int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Counts years from March, as CivilFromDays does. For 1970-01-01 the year becomes 1969, with era
  // 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;                                               // [0, 399]
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                          // [0, 146096]
  return era * 146097 + doe - 719468;
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
  // Let months and days outside their range carry, as mktime would.
  const int64_t monthIndex = static_cast<int64_t>(month) - 1;
  // Month 13 of 2023 has index 12 and becomes January 2024; month 0 has index -1 and becomes
  // December 2022.
  const int64_t y = static_cast<int64_t>(year) + FloorDiv(monthIndex, 12);
  const int m = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  // Counting from the first of the month lets day 0 or day 31 of April run into the neighbouring
  // month.
  const int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  const int64_t local =
      days * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  return DateTime{FromLocalSeconds(local)};
}

DateTime DateTime::MinValue() { return FromLocal(1, 1, 1); }

std::string DateTime::ToLocalText() const {
  const LocalFields f = ToLocalFields(epochSeconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(f.year), f.month, f.day,
                f.hour, f.minute, f.second);
  return buf;
}

std::optional<DateTime> DateTime::ParseLocalText(std::string_view text) {
  // The length is tested first, which keeps the indexing here and in Digits within the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  // Digits cannot produce negative values, so the clock fields need only upper bounds. February 30
  // must be refused here, since FromLocal would carry it into March.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  return FromLocal(year, month, day, hour, minute, second);
}

DateTime DateTime::AddDays(int64_t days) const {
  const LocalFields f = ToLocalFields(epochSeconds);
  // The clock time is kept and the offset is looked up anew for the target day; adding 24 hours to
  // a midnight before a 23-hour day would end at 01:00.
  const int64_t local =
      (DaysFromCivil(f.year, f.month, f.day) + days) * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
  return DateTime{FromLocalSeconds(local)};
}

DateTime DateTime::LocalDate() const {
  const LocalFields f = ToLocalFields(epochSeconds);
  return DateTime{FromLocalSeconds(DaysFromCivil(f.year, f.month, f.day) * kSecondsPerDay)};
}

// The year is held in 64 bits and can exceed an int for extreme moments, so it is clamped.
int DateTime::Year() const { return ClampToInt(ToLocalFields(epochSeconds).year); }
int DateTime::Month() const { return ToLocalFields(epochSeconds).month; }
int DateTime::Day() const { return ToLocalFields(epochSeconds).day; }
int DateTime::Hour() const { return ToLocalFields(epochSeconds).hour; }
int DateTime::Minute() const { return ToLocalFields(epochSeconds).minute; }
int DateTime::Second() const { return ToLocalFields(epochSeconds).second; }
int DateTime::DayOfWeek() const { return ToLocalFields(epochSeconds).dayOfWeek; }

std::ostream& operator<<(std::ostream& out, DateTime t) { return out << t.ToLocalText(); }

}  // namespace engine
