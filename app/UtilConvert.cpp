/*
 * Converts script values to numbers, draws random numbers, and handles version and time text.
 * Number parsing is left to ConvertUtil and date text to DateUtils. Both Random overloads draw
 * from one shared generator and must hold its mutex while they do.
 */
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

#include "app/ConvertUtil.h"
#include "app/DateUtils.h"
#include "app/Util.h"

namespace GameLogic {

namespace {

// One generator for the process; the lock keeps draws from several threads race-free.
struct SharedRandom {
    std::mutex mutex;  // guards engine
    std::mt19937 engine{std::random_device{}()};
};

SharedRandom& Generator() {
    // Built on the first draw; the language makes that initialization happen once even when
    // threads race to it.
    static SharedRandom generator;
    return generator;
}

// The leading number of a version part; 0 when it does not parse.
int64_t VersionPart(std::string_view part) {
    try {
        return ConvertUtil::ParseInteger(part, INT32_MIN, INT32_MAX, "Int32");
    } catch (const std::exception&) {
        return 0;
    }
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and empty text gives one empty part. The
// views point into s, so its text must outlive them.
std::vector<std::string_view> SplitDots(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    for (;;) {
        size_t dot = s.find('.', pos);
        parts.push_back(s.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos));
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return parts;
}

}  // namespace

int32_t Util::Int(const engine::Value& o) { return ConvertUtil::ToInt32(o); }

int64_t Util::Long(const engine::Value& o) { return ConvertUtil::ToInt64(o); }

float Util::Float(const engine::Value& o) {
    double value = static_cast<double>(ConvertUtil::ToSingle(o));
    if (!std::isfinite(value)) return static_cast<float>(value);
    double scaled = value * 100.0;
    if (std::fabs(scaled) >= 1e16) return static_cast<float>(value);  // no fraction left to round
    // With the default rounding mode ties go to the even digit: 0.125 scales to 12.5 and gives
    // 0.12, while 0.375 scales to 37.5 and gives 0.38.
    return static_cast<float>(std::nearbyint(scaled) / 100.0);
}

int32_t Util::Random(int32_t min, int32_t max) {
    // Also keeps max - 1 below from overflowing or falling under min, which the distribution does
    // not allow.
    if (max <= min) return min;
    auto& g = Generator();
    std::lock_guard lock(g.mutex);
    // The distribution includes both ends, hence max - 1: Random(1, 4) yields 1, 2 or 3.
    return std::uniform_int_distribution<int32_t>(min, max - 1)(g.engine);
}

float Util::Random(float min, float max) {
    // Reversed bounds are accepted here, unlike in the integer overload, which returns min.
    if (max < min) std::swap(min, max);
    auto& g = Generator();
    std::lock_guard lock(g.mutex);
    // Drawn in [0, 1] inclusive, as the engine's float range includes both ends.
    double unit = static_cast<double>(g.engine() - std::mt19937::min()) /
                  static_cast<double>(std::mt19937::max() - std::mt19937::min());
    // The width is computed in double because a range such as -3e38 to 3e38 would overflow a
    // float.
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

std::string Util::Uid(std::string_view uid) {
    size_t underscore = uid.rfind('_');
    // "a_b_12" gives "12", and a trailing underscore gives empty text.
    return std::string(underscore == std::string_view::npos ? uid : uid.substr(underscore + 1));
}

int64_t Util::GetTime() {
    using namespace std::chrono;
    // This is the wall clock, so a later call can return a smaller value if the system time is set
    // back.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Util::GetDateTime() { return DateUtils::NowText(); }

int32_t Util::CompareGameVersion(std::string_view version1, std::string_view version2) {
    if (version1.empty() || version2.empty()) {
        if (version1.empty() && version2.empty()) return 0;
        return version1.empty() ? -1 : 1;
    }
    auto a = SplitDots(version1);
    auto b = SplitDots(version2);
    for (size_t i = 0; i < 3; ++i) {
        int64_t x = i < a.size() ? VersionPart(a[i]) : 0;
        int64_t y = i < b.size() ? VersionPart(b[i]) : 0;
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

}  // namespace GameLogic
