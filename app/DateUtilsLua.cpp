// Lua bindings of DateUtils (dates, times and their formats).
#include "app/DateUtils.h"

#include "app/AppBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Registers DateUtils for scripts as a class in the namespace GameLogic. DateTimeFormat,
// DateTimeCompareTo and GetWeekOfMonth need an object, hence the constructor; the remaining
// entries are static functions. Now, Parse, Format and the other building blocks are not
// registered here.
void RegisterDateUtilsBindings(lua::State& state) {
    // Functions with one signature are bound by address. String2Millis, getChineseZodiac and
    // getZodiac go through lambdas: the address of an overloaded function is ambiguous without a
    // cast, and a default argument such as the pattern of String2Millis applies only in a direct
    // call.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<DateUtils>("DateUtils")
        .AddConstructor<>()
        // DateTimeFormat(ticks, format) and DateTimeFormat(time, format): chosen by the first
        // argument's type.
        .AddMethod(
            "DateTimeFormat",
            [](const DateUtils& d, int64_t ticks, std::string_view format) { return d.DateTimeFormat(ticks, format); },
            [](const DateUtils& d, std::string_view time, std::string_view format) {
                // The leading const DateUtils& stands for the object, and the type of time makes
                // C++ pick the text overload instead of the tick one.
                return d.DateTimeFormat(time, format);
            })
        .AddMethod("DateTimeCompareTo", &DateUtils::DateTimeCompareTo)
        .AddMethod("GetWeekOfMonth", &DateUtils::GetWeekOfMonth)
        .AddStaticFunction("Millis2String", &DateUtils::Millis2String)
        .AddStaticFunction(
            "String2Millis", [](std::string_view time) { return DateUtils::String2Millis(time); },
            [](std::string_view time, std::string_view pattern) { return DateUtils::String2Millis(time, pattern); })
        .AddStaticFunction("GetDateInfo", &DateUtils::GetDateInfo)
        .AddStaticFunction("GetTimeDoubleInfo", &DateUtils::GetTimeDoubleInfo)
        .AddStaticFunction("GetTimeIntInfo", &DateUtils::GetTimeIntInfo)
        .AddStaticFunction("IsLeapYear", &DateUtils::IsLeapYear)
        .AddStaticFunction("GetWeekOfYear", &DateUtils::GetWeekOfYear)
        .AddStaticFunction("GetDateIndex", &DateUtils::GetDateIndex)
        .AddStaticFunction(
            "getChineseZodiac", [](std::string_view time) { return DateUtils::getChineseZodiac(time); },
            [](std::string_view time, std::string_view pattern) { return DateUtils::getChineseZodiac(time, pattern); })
        .AddStaticFunction(
            "getZodiac", [](std::string_view time, std::string_view pattern) { return DateUtils::getZodiac(time, pattern); },
            [](int32_t month, int32_t day) { return DateUtils::getZodiac(month, day); },
            [](int64_t ticks) { return DateUtils::getZodiac(ticks); })
        .AddStaticFunction("GetTimeFormat", &DateUtils::GetTimeFormat)
        .AddStaticFunction("GetTimeFormatV2", &DateUtils::GetTimeFormatV2)
        .AddStaticFunction("GetDateTime", &DateUtils::GetDateTime)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
