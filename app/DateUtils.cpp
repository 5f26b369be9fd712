/*
 * Formats, compares and dissects dates given as text or as tick counts. Input is first turned into
 * a DateTime, with empty text often standing for the current time, and then split into calendar
 * fields, formatted, or subtracted to give a span. Failure handling differs by method: some log
 * the error and return a marker such as nullopt or -1, while others let the exception reach the
 * caller. Zodiac lookups and fixed duration texts build on the same tick arithmetic.
 */
#include "app/DateUtils.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/CompositeFormat.h"
#include "app/Util.h"

namespace GameLogic {

// Indexed by year % 12, which is why the list starts with the monkey: 2016 is divisible by 12 and
// is a monkey year. Reordering it would shift the results.
const std::array<const char*, 12> DateUtils::CHINESE_ZODIAC = {"猴", "鸡", "狗", "猪", "鼠", "牛",
                                                                "虎", "兔", "龙", "蛇", "马", "羊"};
// Entry i is the sign that begins during month i + 1, so January maps to the first entry and the
// last one runs over into the next January.
const std::array<const char*, 12> DateUtils::ZODIAC = {"水瓶座", "双鱼座", "白羊座", "金牛座", "双子座", "巨蟹座",
                                                        "狮子座", "处女座", "天秤座", "天蝎座", "射手座", "魔羯座"};
// First day, for each month, on which the sign beginning in that month applies; earlier days
// belong to the sign before it.
const std::array<int32_t, 12> DateUtils::ZODIAC_FLAGS = {20, 19, 21, 21, 21, 22, 23, 23, 23, 24, 23, 22};

namespace {

using DateTime = DateUtils::DateTime;

// Guards the tick range before a DateTime is built, since the brace initialisation itself checks
// nothing. Both ends, 0 and MaxTicks, are accepted.
DateTime FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateUtils::MaxTicks)
        throw std::runtime_error("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    return DateTime{ticks, DateUtils::DateKind::Unspecified};
}

// The isUtc flag matters only when the text is empty; given text is parsed the same way whatever
// the flag says.
DateTime ParsedOrNow(std::string_view time, bool isUtc) {
    if (time.empty()) return isUtc ? DateUtils::UtcNow() : DateUtils::Now();
    return DateUtils::Parse(time);
}

DateTime ParseWithOptionalPattern(std::string_view time, std::string_view pattern) {
    return pattern.empty() ? DateUtils::Parse(time) : DateUtils::ParseExact(time, pattern);
}

// {0} of the composite format is the date; its itemFormat is a date format ("" = "G").
std::optional<std::string> FormatComposite(const DateTime& date, std::string_view format) {
    std::string error;
    // With an argument count of 1, an index other than 0 is refused by Format, so the writer can
    // ignore the index it receives.
    auto text = GameCore::CompositeFormat::Format(
        format, 1,
        [&](size_t, std::string_view itemFormat, std::string& out) {
            out += DateUtils::Format(date, itemFormat);
            return true;
        },
        &error);
    // Turns the formatter's nullopt into an exception, so that the callers' single catch block
    // logs format errors and date errors alike.
    if (!text) throw std::runtime_error(error);
    return text;
}

// The distance between two times, never negative, so the order of the arguments does not matter.
// An empty begin means now and an empty end means the Unix epoch; with both empty the result is
// the time since 1970. Ticks are subtracted as they stand, without converting between local time
// and UTC.
int64_t SpanTicks(std::string_view beginTime, std::string_view endTime, bool isUtc) {
    DateTime begin = ParsedOrNow(beginTime, isUtc);
    DateTime end = endTime.empty() ? DateTime{DateUtils::UnixEpochTicks, isUtc ? DateUtils::DateKind::Utc
                                                                                : DateUtils::DateKind::Local}
                                   : DateUtils::Parse(endTime);
    int64_t span = begin.ticks - end.ticks;
    return span < 0 ? -span : span;
}

// A component of the span, or nullopt for the totals.
std::optional<int64_t> SpanComponent(int64_t span, std::string_view type) {
    if (type == "Ticks") return span;
    if (type == "Days") return span / DateUtils::TicksPerDay;
    if (type == "Hours") return span / DateUtils::TicksPerHour % 24;
    if (type == "Minutes") return span / DateUtils::TicksPerMinute % 60;
    if (type == "Seconds") return span / DateUtils::TicksPerSecond % 60;
    if (type.rfind("Total", 0) == 0) {
        std::string_view unit = type.substr(5);
        if (unit == "Days" || unit == "Hours" || unit == "Minutes" || unit == "Seconds" || unit == "Milliseconds")
            return std::nullopt;
    }
    return span / DateUtils::TicksPerMillisecond % 1000;
}

// Called only for the five names for which SpanComponent returns nullopt, so the last line serves
// TotalMilliseconds. The division is done in double and keeps the fraction: 100000 seconds are
// about 27.78 TotalHours.
double SpanTotal(int64_t span, std::string_view type) {
    double ticks = static_cast<double>(span);
    if (type == "TotalDays") return ticks / DateUtils::TicksPerDay;
    if (type == "TotalHours") return ticks / DateUtils::TicksPerHour;
    if (type == "TotalMinutes") return ticks / DateUtils::TicksPerMinute;
    if (type == "TotalSeconds") return ticks / DateUtils::TicksPerSecond;
    return ticks / DateUtils::TicksPerMillisecond;
}

// The time-of-day text ("hh:mm:ss" with ".fffffff" when there is a fraction).
std::string TimeOfDayText(int64_t ticks) {
    int64_t rest = ticks % DateUtils::TicksPerDay;
    int64_t fraction = rest % DateUtils::TicksPerSecond;
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(rest / DateUtils::TicksPerHour),
                          static_cast<long long>(rest / DateUtils::TicksPerMinute % 60),
                          static_cast<long long>(rest / DateUtils::TicksPerSecond % 60));
    // Written over the terminator at buf + n. The zero padding keeps the decimal place: a fraction
    // of 5 ticks must read ".0000005", not ".5".
    if (fraction) std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%07lld", static_cast<long long>(fraction));
    return buf;
}

}  // namespace

// A tick count of -1 stands for the current time; other negative counts are out of range, get
// logged and give nullopt.
std::optional<std::string> DateUtils::DateTimeFormat(int64_t ticks, std::string_view format) const {
    try {
        return FormatComposite(ticks == -1 ? Now() : FromTicks(ticks), format);
    } catch (const std::exception& e) {
        Util::LogError(e.what());
        return std::nullopt;
    }
}

std::optional<std::string> DateUtils::DateTimeFormat(std::string_view time, std::string_view format) const {
    try {
        return FormatComposite(time.empty() ? Now() : Parse(time), format);
    } catch (const std::exception& e) {
        Util::LogError(e.what());
        return std::nullopt;
    }
}

// An empty b returns -1 before a is looked at, and an unparsable text returns -1 as well, so -1
// does not prove that a is earlier. An empty a means now. The comparison is on raw ticks.
int32_t DateUtils::DateTimeCompareTo(std::string_view a, std::string_view b) const {
    if (b.empty()) return -1;
    try {
        int64_t left = a.empty() ? Now().ticks : Parse(a).ticks;
        int64_t right = Parse(b).ticks;
        return left < right ? -1 : left > right ? 1 : 0;
    } catch (const std::exception& e) {
        Util::LogError(e.what());
        return -1;
    }
}

int32_t DateUtils::GetWeekOfMonth(std::string_view time) const {
    Fields date = Split(Parse(time).ticks);
    Fields first = Split(ToTicks(date.year, date.month, 1));
    int32_t a = first.dayOfWeek == 1 ? 0 : 9 - first.dayOfWeek;
    int32_t d = date.day;
    return d + (d - a) / 7 >= a ? 1 : 0;
}

// The argument is a tick count, not milliseconds. A count out of range throws to the caller,
// unlike in String2Millis.
std::string DateUtils::Millis2String(int64_t ticks, std::string_view format) {
    return Format(FromTicks(ticks), format.empty() ? DEFAULT_PATTERN : format);
}

// Returns ticks, the counterpart of Millis2String. The failure value -1 lies outside the valid
// range, but DateTimeFormat reads -1 as now, so check it before passing it on.
int64_t DateUtils::String2Millis(std::string_view time, std::string_view pattern) {
    try {
        return ParseExact(time, pattern.empty() ? DEFAULT_PATTERN : pattern).ticks;
    } catch (const std::exception& e) {
        Util::LogError(e.what());
        return -1;
    }
}

std::optional<std::string> DateUtils::GetDateInfo(std::string_view timeType, std::string_view time, bool isUtc) {
    // Parsing comes before the type is examined, so a bad time throws even when timeType is
    // unknown; an unknown type with a good time gives nullopt.
    DateTime date = ParsedOrNow(time, isUtc);
    Fields f = Split(date.ticks);
    if (timeType == "Year") return std::to_string(f.year);
    if (timeType == "Month") return std::to_string(f.month);
    if (timeType == "Hour") return std::to_string(f.hour);
    if (timeType == "Minute") return std::to_string(f.minute);
    if (timeType == "Second") return std::to_string(f.second);
    if (timeType == "Millisecond") return std::to_string(f.fraction / TicksPerMillisecond);
    if (timeType == "DayOfYear") return std::to_string(f.dayOfYear);
    if (timeType == "Ticks") return std::to_string(date.ticks);
    // Removing the remainder of the day leaves midnight, and the kind is carried over with it.
    if (timeType == "Date") return Format(DateTime{date.ticks - date.ticks % TicksPerDay, date.kind}, "G");
    if (timeType == "TimeOfDay") return TimeOfDayText(date.ticks);
    if (timeType == "LongDate") return Format(date, "D");
    if (timeType == "ShortTime") return Format(date, "t");
    if (timeType == "UniversalTime") return Format(ToUniversalTime(date), "G");
    if (timeType == "LocalTime") return Format(ToLocalTime(date), "G");
    if (timeType == "DayOfWeek") return std::string(DayName(f.dayOfWeek));
    return std::nullopt;
}

double DateUtils::GetTimeDoubleInfo(std::string_view beginTime, std::string_view endTime, std::string_view spanType,
                                    bool isUtc) {
    int64_t span = SpanTicks(beginTime, endTime, isUtc);
    auto component = SpanComponent(span, spanType);
    return component ? static_cast<double>(*component) : SpanTotal(span, spanType);
}

int64_t DateUtils::GetTimeIntInfo(std::string_view beginTime, std::string_view endTime, std::string_view spanType,
                                  bool isUtc) {
    int64_t span = SpanTicks(beginTime, endTime, isUtc);
    auto component = SpanComponent(span, spanType);
    // Totals are rounded to the nearest integer, ties to even in the default mode, while
    // components are cut off: for 36 hours TotalDays gives 2 and Days gives 1; for 60 hours
    // TotalDays is 2.5 and also gives 2.
    return component ? *component : static_cast<int64_t>(std::nearbyint(SpanTotal(span, spanType)));
}

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool DateUtils::IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Weeks start on Monday and week 1 is the one containing January 1, however short. In 2023, which
// began on a Sunday, the offset is 6: January 1 gives (0 + 6) / 7 + 1 = 1 and January 2 gives (1 +
// 6) / 7 + 1 = 2. A leap year starting on a Sunday reaches week 54.
int32_t DateUtils::GetWeekOfYear(std::string_view time) {
    Fields f = Split(Parse(time).ticks);
    Fields jan1 = Split(ToTicks(f.year, 1, 1));
    int32_t offset = (jan1.dayOfWeek + 6) % 7;  // days from the Monday starting week 1
    return (f.dayOfYear - 1 + offset) / 7 + 1;
}

int32_t DateUtils::GetDateIndex(std::string_view time, std::string_view dateIndexType) {
    // Handled before the split because GetWeekOfYear parses the text itself. An unknown index type
    // gives -1, but unparsable text throws.
    if (dateIndexType == "WeekOfYear") return GetWeekOfYear(time);
    Fields f = Split(Parse(time).ticks);
    if (dateIndexType == "DayOfMonth") return f.day;
    if (dateIndexType == "DayOfWeek") return f.dayOfWeek;
    if (dateIndexType == "DayOfYear") return f.dayOfYear;
    return -1;
}

std::string DateUtils::getChineseZodiac(std::string_view time) { return getChineseZodiac(time, ""); }

// Uses the calendar year, so the animal changes on January 1 and not at the lunar new year. For
// 2024 the remainder is 8, which selects the dragon.
std::string DateUtils::getChineseZodiac(std::string_view time, std::string_view pattern) {
    return CHINESE_ZODIAC[static_cast<size_t>(Split(ParseWithOptionalPattern(time, pattern).ticks).year % 12)];
}

std::string DateUtils::getZodiac(std::string_view time, std::string_view pattern) {
    Fields f = Split(ParseWithOptionalPattern(time, pattern).ticks);
    return getZodiac(f.month, f.day);
}

std::string DateUtils::getZodiac(int32_t month, int32_t day) {
    // Only the month is checked, because it indexes the arrays; the day is merely compared, so an
    // impossible day still yields a sign.
    if (month < 1 || month > 12) throw std::runtime_error("Index was outside the bounds of the array.");
    // Adding 10 modulo 12 steps back one sign and wraps January to the last entry. March 20 is
    // below 21 and gives (3 + 10) % 12 = 1, the sign that began in February; March 21 gives index
    // 2.
    size_t index = static_cast<size_t>(day < ZODIAC_FLAGS[static_cast<size_t>(month - 1)] ? (month + 10) % 12
                                                                                          : month - 1);
    return ZODIAC[index];
}

std::string DateUtils::getZodiac(int64_t ticks) {
    Fields f = Split(FromTicks(ticks).ticks);
    return getZodiac(f.month, f.day);
}

// Whole days are dropped because the hours wrap at 24: 90000 seconds, or 25 hours, read
// "01:00:00".
std::string DateUtils::GetTimeFormat(int32_t seconds) {
    // Widened before multiplying, since the tick count of even a few minutes exceeds 32 bits.
    int64_t span = static_cast<int64_t>(seconds) * TicksPerSecond;
    // The result is dereferenced unchecked, which relies on the constant format matching the three
    // integer arguments; keep both in step when editing.
    return *GameCore::CompositeFormat::Format(
        "{0:d2}:{1:d2}:{2:d2}", engine::ValueArray{engine::Value(span / TicksPerHour % 24),
                                                  engine::Value(span / TicksPerMinute % 60),
                                                  engine::Value(span / TicksPerSecond % 60)});
}

// Keeps the day count and drops leftover seconds: 93784 seconds give 1 day, 2 hours and 3 minutes,
// with the last 4 seconds lost.
std::string DateUtils::GetTimeFormatV2(int32_t seconds) {
    int64_t span = static_cast<int64_t>(seconds) * TicksPerSecond;
    return *GameCore::CompositeFormat::Format(
        "{0}天{1}小时{2}分钟", engine::ValueArray{engine::Value(span / TicksPerDay), engine::Value(span / TicksPerHour % 24),
                                               engine::Value(span / TicksPerMinute % 60)});
}

// The stamp counts seconds from the Unix epoch, and a negative one lands before 1970. The sum is
// formed in 64 bits and marked Utc before the conversion to local time.
std::string DateUtils::GetDateTime(int32_t timeStamp) {
    // The local time of the instant itself, so the offset in force at that moment applies.
    DateTime utc{UnixEpochTicks + static_cast<int64_t>(timeStamp) * TicksPerSecond, DateKind::Utc};
    return Format(ToLocalTime(utc), DEFAULT_PATTERN);
}

}  // namespace GameLogic
