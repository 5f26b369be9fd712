/*
 * Checks calendar arithmetic, date text and time-zone conversion against fixed values, with ticks
 * of 100 ns counted from 0001-01-01 as the common unit. The fixture pins the process to UTC, and
 * its helper T turns calendar fields into expected ticks; the first test anchors that helper to
 * literal numbers, because an error there would spread to the tests that rely on it. Failures come
 * in three forms that the tests keep apart: a std::runtime_error, a sentinel such as -1 or
 * nullopt, and a captured log line.
 */
#include "app/DateUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "app/BaseLogger.h"
#include "app/tests/BaseLoggerCapture.h"

namespace {

using GameLogic::DateUtils;

// Runs each test in a known time zone and restores the process's zone afterwards.
class DateUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value must be copied into savedTz_ before SetZone runs, because setenv may
        // invalidate the pointer that getenv returned.
        const char* tz = std::getenv("TZ");
        // An unset TZ differs from an empty one, so a separate flag tells TearDown whether to set
        // the variable or remove it.
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        SetZone("UTC");
        GameCore::BaseLogger::level = GameCore::LogLevel::All;
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps its own parsed copy of the zone; without this call it could go on
        // using the test's zone.
        tzset();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Fields left out mean midnight, and a date that does not exist throws, as T(2021, 2, 29) does
    // below.
    static int64_t T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return DateUtils::ToTicks(y, mo, d, h, mi, s, ms);
    }

    DateUtils dates_;
    BaseLoggerCapture log_;

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

TEST_F(DateUtilsTest, TicksCountFromYearOne) {
    EXPECT_EQ(T(1, 1, 1), 0);
    EXPECT_EQ(T(1970, 1, 1), DateUtils::UnixEpochTicks);
    EXPECT_EQ(T(2020, 1, 1), 637134336000000000);
    // The last millisecond holds 10000 ticks, so adding 9999 reaches the final tick of year 9999.
    EXPECT_EQ(T(9999, 12, 31, 23, 59, 59, 999) + 9999, DateUtils::MaxTicks);
    EXPECT_THROW(T(2021, 2, 29), std::runtime_error);
    auto f = DateUtils::Split(T(2020, 12, 31, 23, 59, 58) + 1234567);
    EXPECT_EQ(f.year, 2020);
    EXPECT_EQ(f.dayOfYear, 366);
    EXPECT_EQ(f.dayOfWeek, 4);  // Thursday
    EXPECT_EQ(f.second, 58);
    EXPECT_EQ(f.fraction, 1234567);
}

TEST_F(DateUtilsTest, FormatsCustomAndStandardPatterns) {
    // The 123 ms show the two fraction forms: ffff pads to 1230, FFFFF drops trailing zeros and
    // gives 123. A lone d picks a standard pattern, %d makes it the custom day number, and quotes
    // or a backslash keep letters literal.
    int64_t t = T(2020, 1, 2, 15, 4, 5, 123);
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"", "2020-01-02 15:04:05"},
        {"yyyy/M/d h:mm:ss tt", "2020/1/2 3:04:05 PM"},
        {"dddd ddd MMMM MMM yy y", "Thursday Thu January Jan 20 20"},
        {"HH:mm:ss.fff|ffff|FFFFF", "15:04:05.123|1230|123"},
        {"'yyyy' \\d %d", "yyyy d 2"},
        {"d", "1/2/2020"},
        {"D", "Thursday, January 2, 2020"},
        {"G", "1/2/2020 3:04:05 PM"},
        {"s", "2020-01-02T15:04:05"},
        {"t", "3:04 PM"},
        {"u", "2020-01-02 15:04:05Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateUtils::Millis2String(t, c.format), c.text) << c.format;
    EXPECT_EQ(DateUtils::Millis2String(T(2020, 1, 2, 0, 0, 5), "ss.FFF"), "05");  // empty F drops its dot
    EXPECT_THROW(DateUtils::Millis2String(t, "Q"), std::runtime_error);
    EXPECT_THROW(DateUtils::Millis2String(t, "'open"), std::runtime_error);
    EXPECT_THROW(DateUtils::Millis2String(-1, ""), std::runtime_error);
}

TEST_F(DateUtilsTest, LongFormatsTakeTimeInProportionToTheirLength) {
    // Four million characters: a pass that rescans each run would not finish.
    int64_t t = T(2020, 1, 2, 15, 4, 5);
    // 2^22 is 4194304 characters. The inputs below cover literal text, a specifier that yields
    // nothing for this time, one long run that pads the year to n digits, and separators followed
    // by a normal pattern.
    const size_t n = size_t{1} << 22;
    EXPECT_EQ(DateUtils::Millis2String(t, std::string(n, 'x')), std::string(n, 'x'));
    EXPECT_EQ(DateUtils::Millis2String(t, std::string(n, 'K')), "");
    EXPECT_EQ(DateUtils::Millis2String(t, std::string(n, 'y')).size(), n);
    EXPECT_EQ(DateUtils::Millis2String(t, std::string(n, ':') + "yyyy").substr(n), "2020");
}

TEST_F(DateUtilsTest, ExactParseFollowsThePatternAndLogsFailures) {
    EXPECT_EQ(DateUtils::String2Millis("2020-01-02 15:04:05"), T(2020, 1, 2, 15, 4, 5));
    EXPECT_EQ(DateUtils::String2Millis("02/01/2020 3:04 PM", "dd/MM/yyyy h:mm tt"), T(2020, 1, 2, 15, 4));
    // .25 becomes 250 ms, because the F digits are read as a decimal fraction and not as a count
    // of milliseconds.
    EXPECT_EQ(DateUtils::String2Millis("2020-01-02 15:04:05.25", "yyyy-MM-dd HH:mm:ss.FFF"),
              T(2020, 1, 2, 15, 4, 5, 250));
    const char* bad[] = {"2020-1-2 15:04:05", "2020-01-02", "2020-01-02 15:04:05 ", "2020-02-30 00:00:00",
                         "2020-01-02 24:00:00"};
    for (const char* text : bad) {
        // Each text starts with an empty capture, so the count of 1 below proves that this failure
        // logged exactly once.
        log_.Clear();
        EXPECT_EQ(DateUtils::String2Millis(text), -1) << text;
        auto lines = log_.Lines();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].first, engine::LogType::Error);
        EXPECT_EQ(lines[0].second, "String '" + std::string(text) + "' was not recognized as a valid DateTime. , ");
    }
}

TEST_F(DateUtilsTest, FreeParseAcceptsTheCommonForms) {
    struct Case {
        const char* text;
        int64_t ticks;
    } cases[] = {
        {"2020-01-02", T(2020, 1, 2)},
        {"2020/1/2", T(2020, 1, 2)},
        {" 2020-01-02 15:04:05 ", T(2020, 1, 2, 15, 4, 5)},
        {"2020-01-02T15:04:05.5", T(2020, 1, 2, 15, 4, 5, 500)},
        {"2020.01.02 15:04", T(2020, 1, 2, 15, 4)},
        {"1/2/2020 3:04:05 PM", T(2020, 1, 2, 15, 4, 5)},
        {"1/2/2020 12:00:00 AM", T(2020, 1, 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(DateUtils::Parse(c.text).ticks, c.ticks) << c.text;
    auto today = DateUtils::Split(DateUtils::Now().ticks);
    // A time without a date takes today's date in the process zone, which is UTC here.
    EXPECT_EQ(DateUtils::Parse("07:08").ticks, T(today.year, today.month, today.day, 7, 8));
    const char* bad[] = {"", "abc", "2020-13-01", "2020-02-30", "2020-01-02 25:00", "2020-01-02 10:00 XM", "13:00 PM"};
    for (const char* text : bad) EXPECT_THROW(DateUtils::Parse(text), std::runtime_error) << text;
    // A date's own default text parses back.
    EXPECT_EQ(DateUtils::Parse(DateUtils::Millis2String(T(2021, 11, 30, 0, 59, 1), "G")).ticks, T(2021, 11, 30, 0, 59, 1));
}

TEST_F(DateUtilsTest, LocalAndUniversalConversionsUseTheProcessZone) {
    // POSIX writes offsets with the sign reversed, so CST-8 is eight hours ahead of UTC.
    SetZone("CST-8");
    EXPECT_EQ(DateUtils::GetDateTime(0), "1970-01-01 08:00:00");
    // The text is taken as local time for UniversalTime (15 - 8 = 7) and as UTC for LocalTime (15
    // + 8 = 23, or 11 PM).
    EXPECT_EQ(DateUtils::GetDateInfo("UniversalTime", "2020-01-02 15:04:05", false), "1/2/2020 7:04:05 AM");
    EXPECT_EQ(DateUtils::GetDateInfo("LocalTime", "2020-01-02 15:04:05", false), "1/2/2020 11:04:05 PM");
    EXPECT_EQ(DateUtils::Parse("2020-01-02 15:04:05Z").ticks, T(2020, 1, 2, 23, 4, 5));
    EXPECT_EQ(DateUtils::Format(DateUtils::Now(), "zzz|K").substr(0, 6), "+08:00");
    // The two clocks are read one after the other, so a remainder below one second is allowed once
    // the 8 hours are taken off.
    int64_t drift = DateUtils::Now().ticks - DateUtils::UtcNow().ticks - 8 * DateUtils::TicksPerHour;
    EXPECT_LT(std::llabs(drift), DateUtils::TicksPerSecond);
    // Summer time: the offset in force at the instant applies, not the one of 1970.
    SetZone("EST5EDT,M3.2.0,M11.1.0");
    // Midnight UTC on July 1 falls in daylight time at UTC-4, giving 20:00; midnight on January 1
    // falls in standard time at UTC-5, giving 19:00.
    EXPECT_EQ(DateUtils::GetDateTime(1593561600), "2020-06-30 20:00:00");
    EXPECT_EQ(DateUtils::GetDateTime(1577836800), "2019-12-31 19:00:00");
}

TEST_F(DateUtilsTest, DateInfoByType) {
    const char* time = "2020-01-02 15:04:05.123";
    struct Case {
        const char* type;
        const char* text;
    } cases[] = {
        {"Year", "2020"},           {"Month", "1"},
        {"Hour", "15"},             {"Minute", "4"},
        {"Second", "5"},            {"Millisecond", "123"},
        {"DayOfYear", "2"},         {"Ticks", "637135742451230000"},
        {"Date", "1/2/2020 12:00:00 AM"}, {"TimeOfDay", "15:04:05.1230000"},
        {"LongDate", "Thursday, January 2, 2020"}, {"ShortTime", "3:04 PM"},
        {"DayOfWeek", "Thursday"},
    };
    // Ticks adds up as 637134336000000000 for January 1, 864000000000 for one day and 542451230000
    // for 15:04:05.123.
    for (const auto& c : cases) EXPECT_EQ(DateUtils::GetDateInfo(c.type, time, false), c.text) << c.type;
    EXPECT_EQ(DateUtils::GetDateInfo("Day", time, false), std::nullopt);
    EXPECT_EQ(DateUtils::GetDateInfo("TimeOfDay", "2020-01-02 15:04:05", false), "15:04:05");
    EXPECT_EQ(DateUtils::GetDateInfo("Year", "", true), std::to_string(DateUtils::Split(DateUtils::UtcNow().ticks).year));
}

TEST_F(DateUtilsTest, SpanComponentsAndTotals) {
    // begin is the later time, by 1 day 1:02:03 or 90123 s. Plain names give one component of that
    // span (Hours is 1), while the Total names convert the whole of it (TotalHours is about
    // 25.03).
    const char* begin = "2020-01-02 01:02:03";
    const char* end = "2020-01-01 00:00:00";
    struct Case {
        const char* type;
        double value;
        int64_t integer;
    } cases[] = {
        {"Days", 1, 1},          {"Hours", 1, 1},
        {"Minutes", 2, 2},       {"Seconds", 3, 3},
        {"Milliseconds", 0, 0},  {"Other", 0, 0},
        {"TotalHours", 25.034166666666667, 25}, {"TotalMinutes", 1502.05, 1502},
        {"TotalSeconds", 90123, 90123}, {"Ticks", 901230000000.0, 901230000000},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DateUtils::GetTimeDoubleInfo(begin, end, c.type, false), c.value) << c.type;
        EXPECT_EQ(DateUtils::GetTimeIntInfo(end, begin, c.type, false), c.integer) << c.type;  // absolute span
    }
    // Halves round to the even neighbour, so 1.5 and 2.5 both become 2.
    EXPECT_EQ(DateUtils::GetTimeIntInfo("2020-01-02 12:00", end, "TotalDays", false), 2);  // 1.5 -> 2
    EXPECT_EQ(DateUtils::GetTimeIntInfo("2020-01-03 12:00", end, "TotalDays", false), 2);  // 2.5 -> 2
    int64_t unix = DateUtils::GetTimeIntInfo("", "", "TotalSeconds", true);
    EXPECT_LE(std::llabs(unix - static_cast<int64_t>(std::time(nullptr))), 2);
}

TEST_F(DateUtilsTest, CalendarIndexes) {
    struct Week {
        const char* time;
        int32_t week;
    } weeks[] = {{"2020-01-01", 1}, {"2020-01-05", 1}, {"2020-01-06", 2}, {"2020-12-31", 53},
                 {"2023-01-01", 1}, {"2023-01-02", 2}};
    // Weeks begin on Monday, and week 1 holds January 1 however short it is: 2023-01-01 is a
    // Sunday and makes up week 1 alone, where ISO 8601 would count it in week 52 of 2022.
    for (const auto& w : weeks) EXPECT_EQ(DateUtils::GetWeekOfYear(w.time), w.week) << w.time;
    EXPECT_EQ(DateUtils::GetDateIndex("2020-01-02", "DayOfWeek"), 4);
    EXPECT_EQ(DateUtils::GetDateIndex("2020-01-02", "DayOfMonth"), 2);
    EXPECT_EQ(DateUtils::GetDateIndex("2020-02-01", "DayOfYear"), 32);
    EXPECT_EQ(DateUtils::GetDateIndex("2020-01-06", "WeekOfYear"), 2);
    EXPECT_EQ(DateUtils::GetDateIndex("2020-01-02", "Week"), -1);
    for (int y : {1900, 2023}) EXPECT_FALSE(DateUtils::IsLeapYear(y)) << y;
    for (int y : {2000, 2020}) EXPECT_TRUE(DateUtils::IsLeapYear(y)) << y;
    EXPECT_EQ(dates_.GetWeekOfMonth("2020-01-01"), 0);  // the 1st is a Wednesday: a = 6
    // Monday January 6 opens week 1, so the 1st before it counts as week 0; a month that starts on
    // a Monday begins at 1 at once.
    EXPECT_EQ(dates_.GetWeekOfMonth("2020-01-06"), 1);
    EXPECT_EQ(dates_.GetWeekOfMonth("2020-06-01"), 1);  // the 1st is a Monday: a = 0
}

TEST_F(DateUtilsTest, ZodiacTables) {
    struct Sign {
        int month, day;
        const char* name;
    } signs[] = {{1, 10, "魔羯座"}, {1, 20, "水瓶座"}, {12, 31, "魔羯座"}, {3, 20, "双鱼座"},
                 {3, 21, "白羊座"}, {8, 22, "狮子座"}, {8, 23, "处女座"}, {12, 21, "射手座"}};
    // The dates sit next to sign changes, such as August 22 against 23. One sign spans the year's
    // end, so December 31 and January 10 share a name.
    for (const auto& s : signs) EXPECT_EQ(DateUtils::getZodiac(s.month, s.day), s.name) << s.month << "/" << s.day;
    EXPECT_THROW(DateUtils::getZodiac(13, 1), std::runtime_error);
    EXPECT_EQ(DateUtils::getZodiac(T(2020, 8, 23)), "处女座");
    EXPECT_EQ(DateUtils::getZodiac("2020-08-22", ""), "狮子座");
    EXPECT_EQ(DateUtils::getZodiac("22.08.2020", "dd.MM.yyyy"), "狮子座");
    EXPECT_EQ(DateUtils::getChineseZodiac("2020-05-05"), "鼠");
    EXPECT_EQ(DateUtils::getChineseZodiac("05/05/2021", "MM/dd/yyyy"), "牛");
    // The animal follows the calendar year alone: this day comes before the 2016 lunar new year,
    // yet it already gets the animal of 2016.
    EXPECT_EQ(DateUtils::getChineseZodiac("2016-01-01"), "猴");
}

TEST_F(DateUtilsTest, DurationTexts) {
    EXPECT_EQ(DateUtils::GetTimeFormat(3725), "01:02:05");
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second; this form drops the day, while
    // GetTimeFormatV2 keeps it and drops the seconds.
    EXPECT_EQ(DateUtils::GetTimeFormat(90061), "01:01:01");
    EXPECT_EQ(DateUtils::GetTimeFormat(0), "00:00:00");
    EXPECT_EQ(DateUtils::GetTimeFormatV2(90061), "1天1小时1分钟");
    EXPECT_EQ(DateUtils::GetTimeFormatV2(59), "0天0小时0分钟");
}

TEST_F(DateUtilsTest, CompositeDateFormatAndComparison) {
    int64_t t = T(2020, 1, 2, 15, 4, 5);
    EXPECT_EQ(dates_.DateTimeFormat(t, "Today is {0:yyyy-MM-dd}"), "Today is 2020-01-02");
    EXPECT_EQ(dates_.DateTimeFormat(t, "{0}"), "1/2/2020 3:04:05 PM");
    EXPECT_EQ(dates_.DateTimeFormat("2020-01-02 15:04:05", "[{0:HH:mm}]"), "[15:04]");
    // -1 and the empty text are accepted here, unlike -5 below, and the test asks only that some
    // text comes back.
    EXPECT_TRUE(dates_.DateTimeFormat(-1, "{0:yyyy}").has_value());
    EXPECT_TRUE(dates_.DateTimeFormat("", "{0:yyyy}").has_value());
    log_.Clear();
    EXPECT_EQ(dates_.DateTimeFormat(-5, "{0}"), std::nullopt);
    EXPECT_EQ(dates_.DateTimeFormat("nonsense", "{0}"), std::nullopt);
    EXPECT_EQ(dates_.DateTimeFormat(t, "{1}"), std::nullopt);
    EXPECT_EQ(log_.Lines().size(), 3u);

    struct Case {
        const char* a;
        const char* b;
        int32_t result;
    } cases[] = {{"2020-01-02", "2020-01-03", -1}, {"2020-01-03", "2020-01-02", 1}, {"2020-01-02", "2020/1/2", 0},
                 {"2020-01-02", "", -1},           {"", "2000-01-01", 1},           {"", "9999-01-01", -1},
                 {"bad", "2020-01-01", -1}};
    // An empty side acts as a moment after 2020-01-02 and before 9999-01-01, on the left or the
    // right, and text that cannot be parsed gives -1.
    for (const auto& c : cases) EXPECT_EQ(dates_.DateTimeCompareTo(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

}  // namespace
