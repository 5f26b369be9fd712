// Tick arithmetic, time-zone conversions, and the en-US date formats and parsers of DateUtils.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "app/DateUtils.h"

namespace GameLogic {

namespace {

using Kind = DateUtils::DateKind;

// Converts between the two day counts used here: the civil-date helpers count from 1970-01-01,
// ticks from 0001-01-01. 719162 * TicksPerDay equals UnixEpochTicks.
constexpr int64_t kDaysTo1970 = 719162;  // days from 0001-01-01 to 1970-01-01
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts years from March, so the leap day falls at the end of the counted year and January
    // and February belong to the year before.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since 1 March: March gives 0, April (153 * 1 + 2) / 5 = 31, May 308 / 5 = 61.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 days lie between 0000-03-01 and 1970-01-01. For 1970-01-01, era 4 gives 584388 and
    // doe is 135080, so the result is 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil with the same March-based years. Day 0 gives era 4, yoe 369, doy 306
// and mp 10, which is 1 January; months 1 and 2 belong to the next calendar year, so the year is
// 1600 + 369 + 1 = 1970.
void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(y + (month <= 2));
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && DateUtils::IsLeapYear(year) ? 29 : days[month - 1];
}

[[noreturn]] void ThrowNotADate(std::string_view text) {
    throw std::runtime_error("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

[[noreturn]] void ThrowBadFormat() { throw std::runtime_error("Input string was not in a correct format."); }

// Rounds down, where plain C++ division rounds toward zero: -1 tick over TicksPerSecond gives -1,
// not 0. Times before 1970 with a fraction thus land in the second that contains them.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Local UTC offset in seconds at a Unix time.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // A time the library cannot convert gets offset 0, so it is treated as UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// width counts digits only: Pad(7, 2) is "07" and Pad(-5, 2) is "-05". Longer numbers are not cut.
std::string Pad(int64_t value, size_t width) {
    bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// For 19800 seconds, width 1 gives "+5", 2 gives "+05" and any other width "+05:30"; the shorter
// forms drop the minutes.
std::string OffsetText(int64_t seconds, int width) {
    char sign = seconds < 0 ? '-' : '+';
    int64_t abs = seconds < 0 ? -seconds : seconds;
    int64_t hours = abs / 3600, minutes = (abs % 3600) / 60;
    if (width == 1) return sign + std::to_string(hours);
    if (width == 2) return sign + Pad(hours, 2);
    return sign + Pad(hours, 2) + ":" + Pad(minutes, 2);
}

// The offset is the gap between the wall clock and its UTC equivalent. An Unspecified date counts
// as local time, because ToUniversalTime treats it so.
int64_t OffsetOf(const DateUtils::DateTime& date) {
    if (date.kind == Kind::Utc) return 0;
    DateUtils::DateTime utc = DateUtils::ToUniversalTime(date);
    return (date.ticks - utc.ticks) / DateUtils::TicksPerSecond;
}

// The en-US pattern behind a one-letter standard format; nullptr when there is none.
const char* StandardPattern(char letter) {
    // Fixed text is quoted where a letter would act as a specifier: a bare M in 'GMT' would come
    // out as the month number.
    switch (letter) {
        case 'd': return "M/d/yyyy";
        case 'D': return "dddd, MMMM d, yyyy";
        case 'f': return "dddd, MMMM d, yyyy h:mm tt";
        case 'F': return "dddd, MMMM d, yyyy h:mm:ss tt";
        case 'g': return "M/d/yyyy h:mm tt";
        case 'G': return "M/d/yyyy h:mm:ss tt";
        case 'm':
        case 'M': return "MMMM d";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "h:mm tt";
        case 'T': return "h:mm:ss tt";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y': return "MMMM yyyy";
        default: return nullptr;
    }
}

// Letters whose repeat count selects the form; only their runs are measured, so a long run of
// any other character stays linear.
bool CountsRepeats(char c) { return std::string_view("dMyhHmsfFtgz").find(c) != std::string_view::npos; }

// i must be inside f. "yyyy" gives 4, but "---" is taken one dash at a time because a dash is not
// a counted letter.
size_t RunLength(std::string_view f, size_t i) {
    size_t n = 1;
    if (!CountsRepeats(f[i])) return n;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// Reads a quoted literal starting at the quote f[i]; returns the text, i ends after it.
std::string QuotedLiteral(std::string_view f, size_t& i) {
    char quote = f[i++];
    std::string text;
    while (i < f.size() && f[i] != quote) {
        if (f[i] == '\\' && i + 1 < f.size()) ++i;
        text.push_back(f[i++]);
    }
    if (i >= f.size()) ThrowBadFormat();
    ++i;
    return text;
}

// Walks the pattern left to right, turning specifier runs into text and copying other characters.
// Format checks the tick range first, which keeps the name table indexes valid.
std::string FormatCustom(const DateUtils::DateTime& date, std::string_view f) {
    DateUtils::Fields x = DateUtils::Split(date.ticks);
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        size_t n = RunLength(f, i);
        switch (c) {
            case 'd':
                out += n == 1 ? std::to_string(x.day)
                       : n == 2 ? Pad(x.day, 2)
                       : n == 3 ? std::string(kDayNames[x.dayOfWeek], 3)
                                : std::string(kDayNames[x.dayOfWeek]);
                break;
            case 'M':
                out += n == 1 ? std::to_string(x.month)
                       : n == 2 ? Pad(x.month, 2)
                       : n == 3 ? std::string(kMonthNames[x.month - 1], 3)
                                : std::string(kMonthNames[x.month - 1]);
                break;
            case 'y':
                // For 2005, y gives "5", yy "05" and yyyy "2005"; from three letters on, n is a
                // minimum width, so yyyyy gives "02005".
                out += n == 1 ? std::to_string(x.year % 100) : n == 2 ? Pad(x.year % 100, 2) : Pad(x.year, n);
                break;
            case 'h': {
                int32_t h12 = x.hour % 12 == 0 ? 12 : x.hour % 12;
                out += n == 1 ? std::to_string(h12) : Pad(h12, 2);
                break;
            }
            case 'H': out += n == 1 ? std::to_string(x.hour) : Pad(x.hour, 2); break;
            case 'm': out += n == 1 ? std::to_string(x.minute) : Pad(x.minute, 2); break;
            case 's': out += n == 1 ? std::to_string(x.second) : Pad(x.second, 2); break;
            case 'f':
            case 'F': {
                if (n > 7) ThrowBadFormat();
                // Padding to seven digits first keeps leading zeros: 50000 ticks become "0050000",
                // so fff gives "005". Further digits are cut off, not rounded.
                std::string digits = Pad(x.fraction, 7).substr(0, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // On a whole second FFF leaves nothing, so the point before it goes too:
                    // "ss.FFF" gives "05", not "05.".
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': out += n == 1 ? (x.hour < 12 ? "A" : "P") : (x.hour < 12 ? "AM" : "PM"); break;
            case 'g': out += "A.D."; break;
            case 'K':
                if (date.kind == Kind::Utc) out += "Z";
                if (date.kind == Kind::Local) out += OffsetText(OffsetOf(date), 3);
                n = 1;
                break;
            case 'z': out += OffsetText(OffsetOf(date), static_cast<int>(n > 3 ? 3 : n)); break;
            case '\'':
            // QuotedLiteral has already moved i past the closing quote, so the shared step after
            // the switch is skipped.
            case '"': out += QuotedLiteral(f, i); continue;
            // Lets one letter stand as a custom specifier: Format reads "d" as the standard short
            // date, but "%d" as the day number.
            case '%':
                if (i + 1 >= f.size() || f[i + 1] == '%') ThrowBadFormat();
                out += FormatCustom(date, f.substr(i + 1, 1));
                i += 2;
                continue;
            case '\\':
                if (i + 1 >= f.size()) ThrowBadFormat();
                out.push_back(f[i + 1]);
                i += 2;
                continue;
            default: out.push_back(c); n = 1; break;
        }
        i += n;
    }
    return out;
}

// Cursor over the text being parsed; every read fails the parse by throwing.
struct Reader {
    std::string_view text;
    std::string_view whole;
    size_t pos = 0;

    [[noreturn]] void Fail() const { ThrowNotADate(whole); }
    bool AtEnd() const { return pos >= text.size(); }
    // Takes as many digits as it can up to max, so pattern "Md" reads "123" as month 12, day 3.
    // With min 0 it may read nothing and return 0.
    int32_t Digits(size_t min, size_t max) {
        size_t start = pos;
        int32_t value = 0;
        while (pos < text.size() && pos - start < max && text[pos] >= '0' && text[pos] <= '9')
            value = value * 10 + (text[pos++] - '0');
        if (pos - start < min) Fail();
        return value;
    }
    // Ignores case and moves pos only on a full match, so a caller can try one word after another.
    bool Word(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(text[pos + k])) !=
                std::tolower(static_cast<unsigned char>(word[k])))
                return false;
        pos += word.size();
        return true;
    }
    // Returns an index from 0, so the month caller adds 1. The abbreviated form compares and
    // consumes three letters, leaving the rest of a longer name unread.
    int32_t Name(const char* const* names, size_t count, bool abbreviated) {
        for (size_t k = 0; k < count; ++k)
            if (Word(abbreviated ? std::string_view(names[k], 3) : std::string_view(names[k])))
                return static_cast<int32_t>(k);
        Fail();
    }
    void Literal(char c) {
        if (pos >= text.size() || text[pos] != c) Fail();
        ++pos;
    }
};

struct Parsed {
    // -1 marks a date part the text did not give, which Build fills in; a missing time part is 0,
    // so a date alone means midnight.
    int32_t year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    int32_t ampm = -1;  // 0 AM, 1 PM
    int32_t dayOfWeek = -1;
    bool utc = false;
};

// Checks the collected parts together, since a day is valid only for its month and year. Without
// date parts it uses today; otherwise a missing year is this year and a missing month or day is 1,
// so "2024-05" under "yyyy-MM" gives 2024-05-01.
DateUtils::DateTime Build(const Parsed& p, std::string_view text) {
    DateUtils::Fields today = DateUtils::Split(DateUtils::Now().ticks);
    bool noDate = p.year < 0 && p.month < 0 && p.day < 0;
    int32_t year = p.year >= 0 ? p.year : today.year;
    int32_t month = p.month >= 0 ? p.month : (noDate ? today.month : 1);
    int32_t day = p.day >= 0 ? p.day : (noDate ? today.day : 1);
    int32_t hour = p.hour;
    if (p.ampm >= 0) {
        // With an AM/PM mark the hour must be 1 to 12. Then 12 AM becomes 0, 12 PM stays 12 and 3
        // PM becomes 15.
        if (hour < 1 || hour > 12) ThrowNotADate(text);
        hour = hour % 12 + (p.ampm == 1 ? 12 : 0);
    }
    // The month is tested before DaysInMonth uses it as a table index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || p.minute > 59 || p.second > 59)
        ThrowNotADate(text);
    DateUtils::DateTime date{DateUtils::ToTicks(year, month, day, hour, p.minute, p.second) + p.fraction,
                             Kind::Unspecified};
    if (p.dayOfWeek >= 0 && DateUtils::Split(date.ticks).dayOfWeek != p.dayOfWeek) ThrowNotADate(text);
    // A text marked Z gives a Local date: 12:00 becomes 20:00 in a zone eight hours ahead.
    if (p.utc) return DateUtils::ToLocalTime(DateUtils::DateTime{date.ticks, Kind::Utc});
    return date;
}

// Walks the pattern as FormatCustom does, but reads each item from r into p. Range checks are left
// to Build, because the parts may come in any order.
void ParseWithPattern(Reader& r, std::string_view f, Parsed& p) {
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        size_t n = RunLength(f, i);
        switch (c) {
            case 'y':
                if (n <= 2) {
                    int32_t yy = r.Digits(n, 2);
                    // Two-digit years split at 50: 49 is 2049 and 50 is 1950.
                    p.year = yy < 50 ? 2000 + yy : 1900 + yy;
                } else {
                    // yyy takes three or four digits, yyyy exactly four, and longer runs exactly
                    // as many digits as letters.
                    p.year = r.Digits(n, n > 4 ? n : 4);
                }
                break;
            case 'M':
                p.month = n <= 2 ? r.Digits(n, 2) : r.Name(kMonthNames, 12, n == 3) + 1;
                break;
            case 'd':
                if (n <= 2)
                    p.day = r.Digits(n, 2);
                else
                    p.dayOfWeek = r.Name(kDayNames, 7, n == 3);
                break;
            case 'h':
            // h and H read alike; Build applies the AM/PM mark, which may come later in the text.
            case 'H': p.hour = r.Digits(n > 2 ? 2 : n, 2); break;
            case 'm': p.minute = r.Digits(n > 2 ? 2 : n, 2); break;
            case 's': p.second = r.Digits(n > 2 ? 2 : n, 2); break;
            case 'f':
            case 'F': {
                if (n > 7) ThrowBadFormat();
                size_t start = r.pos;
                int64_t v = r.Digits(c == 'f' ? n : 0, n);
                // Scales what was read to seven digits: "123" under fff becomes 1230000 ticks, or
                // 0.123 seconds.
                for (size_t k = r.pos - start; k < 7; ++k) v *= 10;
                p.fraction = v;
                break;
            }
            case 't':
                if (n == 1) {
                    if (r.Word("A")) p.ampm = 0;
                    else if (r.Word("P")) p.ampm = 1;
                    else r.Fail();
                } else {
                    if (r.Word("AM")) p.ampm = 0;
                    else if (r.Word("PM")) p.ampm = 1;
                    else r.Fail();
                }
                break;
            case 'K':
            case 'z':
                if (r.Word("Z")) {
                    p.utc = true;
                } else if (!r.AtEnd() && (r.text[r.pos] == '+' || r.text[r.pos] == '-')) {
                    r.Fail();  // explicit offsets are not accepted
                }
                break;
            case '\'':
            case '"':
                for (char ch : QuotedLiteral(f, i)) r.Literal(ch);
                continue;
            case '%':
                if (i + 1 >= f.size()) ThrowBadFormat();
                ParseWithPattern(r, f.substr(i + 1, 1), p);
                i += 2;
                continue;
            case '\\':
                if (i + 1 >= f.size()) ThrowBadFormat();
                r.Literal(f[i + 1]);
                i += 2;
                continue;
            default:
                r.Literal(c);
                // RunLength also measures g, which has no case here, so n goes back to 1 to match
                // it one character at a time.
                n = 1;
                break;
        }
        i += n;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Wraps values outside 0 to 6: -1 gives 6, Saturday.
const char* DateUtils::DayName(int32_t dayOfWeek) { return kDayNames[((dayOfWeek % 7) + 7) % 7]; }

int64_t DateUtils::ToTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                           int32_t millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::runtime_error("Year, Month, and Day parameters describe an un-representable DateTime.");
    int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    return days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
           millisecond * TicksPerMillisecond;
}

// Needs ticks of 0 or more, because a negative count would give negative remainders; it does not
// check this.
DateUtils::Fields DateUtils::Split(int64_t ticks) {
    Fields f{};
    int64_t days = ticks / TicksPerDay;
    int64_t rest = ticks % TicksPerDay;
    CivilFromDays(days - kDaysTo1970, f.year, f.month, f.day);
    f.hour = static_cast<int32_t>(rest / TicksPerHour);
    f.minute = static_cast<int32_t>(rest / TicksPerMinute % 60);
    f.second = static_cast<int32_t>(rest / TicksPerSecond % 60);
    f.fraction = rest % TicksPerSecond;
    // 0001-01-01 was a Monday, so day 0 gives 1; for 1970-01-01, 719163 % 7 is 4, Thursday.
    f.dayOfWeek = static_cast<int32_t>((days + 1) % 7);
    f.dayOfYear = static_cast<int32_t>(days - (DaysFromCivil(f.year, 1, 1) + kDaysTo1970)) + 1;
    return f;
}

DateUtils::DateTime DateUtils::UtcNow() {
    using namespace std::chrono;
    int64_t sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
    return DateTime{UnixEpochTicks + sinceEpoch, DateKind::Utc};
}

DateUtils::DateTime DateUtils::Now() { return ToLocalTime(UtcNow()); }

DateUtils::DateTime DateUtils::ToLocalTime(DateTime date) {
    if (date.kind == DateKind::Local) return date;
    // Daylight saving makes the offset depend on the date, so it is looked up for this moment, not
    // for now.
    int64_t unixSeconds = FloorDiv(date.ticks - UnixEpochTicks, TicksPerSecond);
    int64_t ticks = date.ticks + LocalOffsetAt(unixSeconds) * TicksPerSecond;
    // Near either end of the range the offset could lead outside it, and Format would then throw.
    if (ticks < 0) ticks = 0;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime{ticks, DateKind::Local};
}

// mktime finds the Unix time of the wall clock, and the difference between the two is the offset.
// For 1970-01-02 08:00 in a zone eight hours ahead, wallSeconds is 115200 and local 86400, so the
// offset is 28800.
DateUtils::DateTime DateUtils::ToUniversalTime(DateTime date) {
    if (date.kind == DateKind::Utc) return date;
    Fields f = Split(date.ticks);
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t local = mktime(&tm);
    int64_t wallSeconds = FloorDiv(date.ticks - UnixEpochTicks, TicksPerSecond);
    int64_t offset = local == static_cast<std::time_t>(-1) ? 0 : wallSeconds - static_cast<int64_t>(local);
    // Shifting the original ticks keeps the fraction of a second, which tm cannot hold.
    int64_t ticks = date.ticks - offset * TicksPerSecond;
    if (ticks < 0) ticks = 0;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime{ticks, DateKind::Utc};
}

// One letter selects a standard format, and anything longer is a custom pattern. The range check
// comes first because Split relies on it.
std::string DateUtils::Format(const DateTime& date, std::string_view format) {
    if (date.ticks < 0 || date.ticks > MaxTicks) throw std::runtime_error("Ticks out of range for a DateTime.");
    if (format.empty()) format = "G";
    if (format.size() == 1) {
        const char* pattern = StandardPattern(format[0]);
        if (!pattern) ThrowBadFormat();
        // These patterns end in a fixed Z or GMT, so the clock must show UTC; an Unspecified date
        // is shifted as local time.
        if (format[0] == 'u' || format[0] == 'r' || format[0] == 'R') {
            DateTime utc = ToUniversalTime(date);
            return FormatCustom(utc, pattern);
        }
        return FormatCustom(date, pattern);
    }
    return FormatCustom(date, format);
}

std::string DateUtils::NowText() { return Format(Now(), "G"); }

// The text is not trimmed and must be used up completely, so a leading or trailing space that the
// pattern lacks makes it fail.
DateUtils::DateTime DateUtils::ParseExact(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) ThrowBadFormat();
    if (pattern.size() == 1) {
        const char* standard = StandardPattern(pattern[0]);
        if (!standard) ThrowBadFormat();
        pattern = standard;
    }
    Reader r{text, text};
    Parsed p;
    ParseWithPattern(r, pattern, p);
    if (!r.AtEnd()) r.Fail();
    return Build(p, text);
}

DateUtils::DateTime DateUtils::Parse(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    Reader r{t, text};
    Parsed p;
    if (t.empty()) r.Fail();
    // A date comes first unless the text starts with a time ("12:30").
    size_t firstNonDigit = 0;
    while (firstNonDigit < t.size() && IsDigit(t[firstNonDigit])) ++firstNonDigit;
    // The character after the first digits decides: "12:30" starts with a time, "12/30/2024" with
    // a date.
    bool timeFirst = firstNonDigit < t.size() && t[firstNonDigit] == ':';
    if (!timeFirst) {
        int32_t a = r.Digits(1, 4);
        size_t aLen = r.pos;
        if (r.AtEnd()) r.Fail();
        char sep = r.text[r.pos];
        if (sep != '-' && sep != '/' && sep != '.') r.Fail();
        r.Literal(sep);
        int32_t b = r.Digits(1, 2);
        // The second separator must equal the first, so "2024-01/02" fails.
        r.Literal(sep);
        size_t cStart = r.pos;
        int32_t c = r.Digits(1, 4);
        // The length of the first number sets the order: "2024-5-7" is 7 May 2024, and so is
        // "5/7/24".
        if (aLen >= 3) {  // year first
            p.year = a;
            p.month = b;
            p.day = c;
        } else {  // en-US month/day/year
            p.month = a;
            p.day = b;
            p.year = r.pos - cStart <= 2 ? (c < 50 ? 2000 + c : 1900 + c) : c;
        }
        if (r.AtEnd()) return Build(p, text);
        if (r.text[r.pos] == 'T' || r.text[r.pos] == 't')
            ++r.pos;
        else if (std::isspace(static_cast<unsigned char>(r.text[r.pos])))
            while (!r.AtEnd() && std::isspace(static_cast<unsigned char>(r.text[r.pos]))) ++r.pos;
        else
            r.Fail();
    }
    p.hour = r.Digits(1, 2);
    r.Literal(':');
    p.minute = r.Digits(2, 2);
    if (!r.AtEnd() && r.text[r.pos] == ':') {
        ++r.pos;
        p.second = r.Digits(2, 2);
        if (!r.AtEnd() && r.text[r.pos] == '.') {
            ++r.pos;
            size_t start = r.pos;
            int64_t v = r.Digits(1, 7);
            // ".25" reads 25 and gains five zeros: 2500000 ticks, a quarter of a second.
            for (size_t k = r.pos - start; k < 7; ++k) v *= 10;
            p.fraction = v;
        }
    }
    while (!r.AtEnd() && r.text[r.pos] == ' ') ++r.pos;
    if (r.Word("AM")) p.ampm = 0;
    else if (r.Word("PM")) p.ampm = 1;
    if (r.Word("Z")) p.utc = true;
    // Text left over, such as the offset "+08:00", fails the parse.
    if (!r.AtEnd()) r.Fail();
    return Build(p, text);
}

}  // namespace GameLogic
