/*
 * Checks the conversion between a count of epoch seconds and a fixed local text form, and the
 * calendar arithmetic built on it. Because the text is local time, a test first puts the process
 * into a known time zone through a scope object that restores the old one. The zones and dates are
 * picked for awkward cases: leap days, the ends of the year range, and clock changes. The time
 * zone belongs to the whole process, so these tests cannot share it with other threads that use
 * local time.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using engine::DateTime;

// Runs the test body in a given time zone and puts the process's zone back afterwards.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* tz = std::getenv("TZ")) {
      // Copied at once, because the pointer from getenv may stop being valid when the variable is
      // changed below.
      saved_ = tz;
      hadTz_ = true;
    }
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; setting the variable alone need not change the zone it
    // uses.
    tzset();
  }
  ~ZoneScope() {
    if (hadTz_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would restore the zone a second time, at the end of its own life.
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::string saved_;
  // Tells a variable that was unset from one set to an empty string, so that each is put back as
  // it was.
  bool hadTz_ = false;
};

DateTime Parse(const char* text) {
  auto t = DateTime::ParseLocalText(text);
  EXPECT_TRUE(t.has_value()) << text;
  // On failure the test goes on with a default value, so the message names the text that did not
  // parse instead of an empty optional being read.
  return t.value_or(DateTime{});
}

// The list includes offsets that are not whole hours: Kolkata is 5:30 ahead of UTC, and Lord Howe
// Island moves its clocks by only half an hour.
const char* const kZones[] = {"UTC", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe", "Europe/Paris"};

TEST(DateTime, LocalTextRoundTripsInEveryZone) {
  const char* const texts[] = {"2024-03-05T14:07:09", "2000-02-29T23:59:59", "1970-01-01T00:00:00",
                               "1990-01-01T00:00:00", "9999-12-31T23:59:59", "0001-01-01T00:00:00"};
  for (const char* zone : kZones) {
    ZoneScope z(zone);
    for (const char* text : texts) {
      const DateTime t = Parse(text);
      EXPECT_EQ(t.ToLocalText(), text) << zone;
      EXPECT_EQ(DateTime::ParseLocalText(t.ToLocalText()), t) << zone << " " << text;
    }
  }
}

TEST(DateTime, TextIsLocalTime) {
  {
    ZoneScope z("UTC");
    EXPECT_EQ(Parse("2024-03-05T14:07:09").epochSeconds, 1709647629);
  }
  {
    ZoneScope z("America/New_York");
    EXPECT_EQ(DateTime{1709647629}.ToLocalText(), "2024-03-05T09:07:09");
  }
  {
    ZoneScope z("Asia/Kolkata");
    // The same wall time is 5 h 30 min earlier in UTC terms: 1709647629 - 19800 = 1709627829.
    EXPECT_EQ(Parse("2024-03-05T14:07:09").epochSeconds, 1709627829);
  }
}

TEST(DateTime, AnythingButTheExactFormReadsAsNothing) {
  const char* const bad[] = {
      "",
      "2024-03-05",
      "2024-03-05 14:07:09",
      "2024-03-05T14:07:09Z",
      "2024-03-05T14:07:09+01:00",
      " 2024-03-05T14:07:09",
      "2024-03-05T14:07:09 ",
      "2024-3-05T14:07:09",
      "+024-03-05T14:07:09",
      "2024-03-05T14:07:0a",
      "2024/03/05T14:07:09",
      "3/5/2024 2:07:09 PM",
      "0000-01-01T00:00:00",
      "2024-00-10T00:00:00",
      "2024-13-01T00:00:00",
      "2024-01-00T00:00:00",
      "2024-01-32T00:00:00",
      "2024-04-31T00:00:00",
      "2023-02-29T00:00:00",
      "1900-02-29T00:00:00",
      "2024-01-01T24:00:00",
      "2024-01-01T23:60:00",
      "2024-01-01T23:59:60",
      "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-03-05T14:07",
  };
  for (const char* text : bad) EXPECT_EQ(DateTime::ParseLocalText(text), std::nullopt) << '"' << text << '"';
  // The text is 19 characters long, so a length of 20 takes in the zero byte, which a plain C
  // string would have hidden from the parser.
  EXPECT_EQ(DateTime::ParseLocalText(std::string_view("2024-03-05T14:07:09\0", 20)), std::nullopt);
  // 2000 divides by 400 and is a leap year; 1900 in the list above divides only by 100 and is not.
  EXPECT_TRUE(DateTime::ParseLocalText("2000-02-29T00:00:00").has_value());
}

TEST(DateTime, MinValueIsTheFirstMomentOfTheTextForm) {
  for (const char* zone : kZones) {
    ZoneScope z(zone);
    // The same local text is a different moment in zones with different offsets, so the minimum
    // has to be taken under the zone now in force and not carried over to another.
    const DateTime min = DateTime::MinValue();
    EXPECT_EQ(min.ToLocalText(), "0001-01-01T00:00:00") << zone;
    EXPECT_EQ(DateTime::ParseLocalText("0001-01-01T00:00:00"), min) << zone;
    EXPECT_LT(min, Parse("1990-01-01T00:00:00"));
    EXPECT_EQ(min.DayOfWeek(), 1) << zone;  // a Monday
  }
}

TEST(DateTime, FieldsAreLocal) {
  ZoneScope z("America/New_York");
  const DateTime t = Parse("2024-03-05T14:07:09");
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 5);
  EXPECT_EQ(t.Hour(), 14);
  EXPECT_EQ(t.Minute(), 7);
  EXPECT_EQ(t.Second(), 9);
  EXPECT_EQ(t.DayOfWeek(), 2);  // Tuesday
}

TEST(DateTime, LocalDateIsTheMidnightStartingTheDay) {
  ZoneScope z("America/New_York");
  EXPECT_EQ(Parse("2024-03-05T14:07:09").LocalDate().ToLocalText(), "2024-03-05T00:00:00");
  EXPECT_EQ(Parse("2024-03-05T00:00:00").LocalDate().ToLocalText(), "2024-03-05T00:00:00");
  // The clocks skip 02:00-03:00 that day, so its afternoon is an hour less past midnight.
  const DateTime afternoon = Parse("2024-03-10T15:00:00");
  EXPECT_EQ(afternoon - afternoon.LocalDate(), 14 * 3600);
}

TEST(DateTime, DayArithmeticFollowsTheCalendar) {
  struct Case {
    const char* from;
    int64_t days;
    const char* to;
  };
  const Case cases[] = {
      {"2024-01-31T10:00:00", 1, "2024-02-01T10:00:00"},   {"2024-02-28T10:00:00", 1, "2024-02-29T10:00:00"},
      {"2023-02-28T10:00:00", 1, "2023-03-01T10:00:00"},   {"2024-12-31T23:59:59", 1, "2025-01-01T23:59:59"},
      {"2025-01-01T00:00:00", -1, "2024-12-31T00:00:00"},  {"2024-03-01T08:30:00", -1, "2024-02-29T08:30:00"},
      {"2024-01-01T00:00:00", 365, "2024-12-31T00:00:00"}, {"1999-12-31T12:00:00", 7, "2000-01-07T12:00:00"},
      {"0001-01-02T00:00:00", -1, "0001-01-01T00:00:00"},
  };
  // Day steps keep the wall-clock time, so the expected text is the same in both zones. Each pass
  // restores the process's zone before the next one sets its own.
  for (const char* zone : {"UTC", "America/New_York"}) {
    ZoneScope z(zone);
    for (const Case& c : cases) EXPECT_EQ(Parse(c.from).AddDays(c.days).ToLocalText(), c.to) << zone << " " << c.from;
  }
  ZoneScope z("America/New_York");
  // Across the spring change a calendar day is 23 hours long; hours stay hours.
  const DateTime before = Parse("2024-03-09T12:00:00");
  EXPECT_EQ(before.AddDays(1) - before, 23 * 3600);
  // 24 real hours from noon cross the skipped hour and so end at 13:00, whereas one calendar day
  // ends at noon again after 23 hours.
  EXPECT_EQ(before.AddHours(24).ToLocalText(), "2024-03-10T13:00:00");
  EXPECT_EQ(before.AddMinutes(-90).ToLocalText(), "2024-03-09T10:30:00");
  EXPECT_EQ(before.AddSeconds(61).ToLocalText(), "2024-03-09T12:01:01");
}

TEST(DateTime, SkippedAndRepeatedLocalTimesResolveOneWay) {
  ZoneScope z("America/New_York");
  // 02:30 does not exist on 2024-03-10: it reads as the moment an hour on.
  EXPECT_EQ(Parse("2024-03-10T02:30:00").ToLocalText(), "2024-03-10T03:30:00");
  // 01:30 happens twice on 2024-11-03: the earlier one (still daylight time, UTC-4).
  EXPECT_EQ(Parse("2024-11-03T01:30:00").epochSeconds, 1730611800);
}

}  // namespace
