#pragma once
// Date arithmetic and formatting for scripts, with the Chinese calendar animals and star signs.
// Dates are wall-clock tick counts (100 ns units since 0001-01-01 00:00) tagged with a kind;
// "now" and local/UTC conversions use the process's time zone (TZ). Text parses and formats in
// the en-US culture ("M/d/yyyy h:mm:ss tt" by default). Functions without a stated failure
// value throw std::runtime_error with the parse or range message; any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace GameLogic {

class DateUtils {
public:
    enum class DateKind { Unspecified, Utc, Local };
    struct DateTime {
        int64_t ticks = 0;
        DateKind kind = DateKind::Unspecified;
    };

    static constexpr const char* DEFAULT_PATTERN = "yyyy-MM-dd HH:mm:ss";
    static const std::array<const char*, 12> CHINESE_ZODIAC;  // by year modulo 12
    static const std::array<const char*, 12> ZODIAC;
    static const std::array<int32_t, 12> ZODIAC_FLAGS;  // first day of the sign starting each month

    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = 10000000;
    static constexpr int64_t TicksPerMinute = 600000000;
    static constexpr int64_t TicksPerHour = 36000000000;
    static constexpr int64_t TicksPerDay = 864000000000;
    static constexpr int64_t UnixEpochTicks = 621355968000000000;  // 1970-01-01 00:00
    static constexpr int64_t MaxTicks = 3155378975999999999;       // 9999-12-31 23:59:59.9999999

    // ---- Instance operations (scripts create a DateUtils) -------------------------------------
    // The date of `ticks` (-1: now) put into the composite `format` as {0} ("{0:yyyy-MM-dd}").
    // Errors are written through Util::LogError and give nullopt.
    std::optional<std::string> DateTimeFormat(int64_t ticks, std::string_view format) const;
    // The same with a parsed time ("" = now).
    std::optional<std::string> DateTimeFormat(std::string_view time, std::string_view format) const;
    // -1, 0 or 1; -1 when `b` is empty or on a parse error (logged); empty `a` = now.
    int32_t DateTimeCompareTo(std::string_view a, std::string_view b) const;
    // 1 when d + (d - a) / 7 >= a, else 0 (d = day of month; a = 0 when the 1st is a Monday,
    // else 9 - its day of week).
    int32_t GetWeekOfMonth(std::string_view time) const;

    // ---- Static operations ----------------------------------------------------------------------
    // `ticks` formatted with `format` (DEFAULT_PATTERN when empty).
    static std::string Millis2String(int64_t ticks, std::string_view format);
    // Tick count of `time` parsed exactly with `pattern`; -1 (and Util::LogError) on failure.
    static int64_t String2Millis(std::string_view time, std::string_view pattern = DEFAULT_PATTERN);
    // One property of the parsed time (or now, UTC when isUtc) as text; nullopt for an
    // unknown type.
    static std::optional<std::string> GetDateInfo(std::string_view timeType, std::string_view time, bool isUtc);
    // A component or total of |begin - end|; begin "" = now, end "" = 1970-01-01 00:00.
    static double GetTimeDoubleInfo(std::string_view beginTime, std::string_view endTime, std::string_view spanType,
                                    bool isUtc);
    // The same as an integer; totals round half to even.
    static int64_t GetTimeIntInfo(std::string_view beginTime, std::string_view endTime, std::string_view spanType,
                                  bool isUtc);
    static bool IsLeapYear(int32_t year);
    // Week number with weeks starting on Monday and week 1 holding 1 January.
    static int32_t GetWeekOfYear(std::string_view time);
    // "DayOfMonth", "DayOfWeek" (0 = Sunday), "DayOfYear", "WeekOfYear"; -1 for anything else.
    static int32_t GetDateIndex(std::string_view time, std::string_view dateIndexType);
    static std::string getChineseZodiac(std::string_view time);
    // An empty pattern parses freely.
    static std::string getChineseZodiac(std::string_view time, std::string_view pattern);
    static std::string getZodiac(std::string_view time, std::string_view pattern);
    // month 1..12 (throws outside).
    static std::string getZodiac(int32_t month, int32_t day);
    static std::string getZodiac(int64_t ticks);
    // "hh:mm:ss" of the span's hours (days dropped), minutes and seconds.
    static std::string GetTimeFormat(int32_t seconds);
    // "{days}天{hours}小时{minutes}分钟".
    static std::string GetTimeFormatV2(int32_t seconds);
    // The local date and time of the Unix time `timeStamp` (seconds), as DEFAULT_PATTERN.
    static std::string GetDateTime(int32_t timeStamp);

    // ---- Building blocks (DateUtilsFormat.cpp) -------------------------------------------------
    static DateTime Now();
    static DateTime UtcNow();
    // Unspecified and UTC dates are taken as UTC; Local stays.
    static DateTime ToLocalTime(DateTime date);
    // Unspecified and Local dates are taken as local time; UTC stays.
    static DateTime ToUniversalTime(DateTime date);
    // Common forms: "yyyy-MM-dd[ HH:mm[:ss[.fffffff]]]", "/" or "." separators, "T" before the
    // time, "M/d/yyyy h:mm:ss tt", a time alone (today), a trailing "Z" (UTC, converted to local).
    static DateTime Parse(std::string_view text);
    // Exactly `pattern` (custom specifiers or a one-letter standard format).
    static DateTime ParseExact(std::string_view text, std::string_view pattern);
    // Custom specifiers (yyyy MM dd HH hh mm ss fff FFF tt ddd MMMM K zzz, quotes, \) or a
    // one-letter standard format (d D f F g G m o r s t T u y). Throws on a bad format.
    static std::string Format(const DateTime& date, std::string_view format);
    // Now in the default format "G".
    static std::string NowText();
    // Ticks of a civil date and time; throws when out of range.
    static int64_t ToTicks(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                           int32_t second = 0, int32_t millisecond = 0);
    // The en-US day name (0 = Sunday).
    static const char* DayName(int32_t dayOfWeek);

    // Civil fields of a tick count.
    struct Fields {
        int32_t year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
        int64_t fraction;  // ticks within the second
    };
    static Fields Split(int64_t ticks);

    static void Describe(auto& d) {
        using D = DateUtils;
        d.Class("GameLogic.DateUtils", "Dates, times, spans and their text forms");
        d.Factory("a date helper", [] { return std::make_shared<DateUtils>(); });
        d.Constant("DEFAULT_PATTERN", "the time text pattern used when none is given",
                   std::string(D::DEFAULT_PATTERN));
        // DateTimeFormat(ticks, format) and DateTimeFormat(time, format): chosen by the first
        // argument's type.
        d.Method(
            "DateTimeFormat", "ticks or a time text in a format, nil when it does not parse",
            [](const DateUtils& u, int64_t ticks, std::string_view format) {
                return u.DateTimeFormat(ticks, format);
            },
            [](const DateUtils& u, std::string_view time, std::string_view format) {
                return u.DateTimeFormat(time, format);
            });
        d.Method("DateTimeCompareTo", "-1, 0 or 1 comparing two time texts", &D::DateTimeCompareTo);
        d.Method("GetWeekOfMonth", "week of the month of a time text", &D::GetWeekOfMonth);
        d.StaticFunction("Millis2String", "ticks as text in a format", &D::Millis2String);
        d.StaticFunction(
            "String2Millis", "a time text (default or given pattern) as ticks",
            [](std::string_view time) { return DateUtils::String2Millis(time); },
            [](std::string_view time, std::string_view pattern) {
                return DateUtils::String2Millis(time, pattern);
            });
        d.StaticFunction("GetDateInfo", "one part of a time text (year, month, ...), nil for an unknown part",
                         &D::GetDateInfo);
        d.StaticFunction("GetTimeDoubleInfo", "the span between two times in a unit, with fractions",
                         &D::GetTimeDoubleInfo);
        d.StaticFunction("GetTimeIntInfo", "the span between two times in a unit, whole", &D::GetTimeIntInfo);
        d.StaticFunction("IsLeapYear", "the year is a leap year", &D::IsLeapYear);
        d.StaticFunction("GetWeekOfYear", "week of the year of a time text", &D::GetWeekOfYear);
        d.StaticFunction("GetDateIndex", "the index of a time text's day, week or month", &D::GetDateIndex);
        d.StaticFunction(
            "getChineseZodiac", "the year's animal sign of a time text",
            [](std::string_view time) { return DateUtils::getChineseZodiac(time); },
            [](std::string_view time, std::string_view pattern) {
                return DateUtils::getChineseZodiac(time, pattern);
            });
        d.StaticFunction(
            "getZodiac", "the star sign of a time text, a month and day, or ticks",
            [](std::string_view time, std::string_view pattern) {
                return DateUtils::getZodiac(time, pattern);
            },
            [](int32_t month, int32_t day) { return DateUtils::getZodiac(month, day); },
            [](int64_t ticks) { return DateUtils::getZodiac(ticks); });
        d.StaticFunction("GetTimeFormat", "seconds as a clock text", &D::GetTimeFormat);
        d.StaticFunction("GetTimeFormatV2", "seconds as a clock text with days", &D::GetTimeFormatV2);
        d.StaticFunction("GetDateTime", "a Unix time stamp as local time text", &D::GetDateTime);
    }
};

}  // namespace GameLogic
