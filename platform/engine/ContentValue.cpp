/*
 * Holds the parts of the value conversion that need no template: checked number lists, object
 * references, curves and type names. A failed conversion returns false with the expected form in
 * *why, which must not be null here.
 */
#include "platform/engine/ContentValue.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/CatalogDescriber.h"
#include "platform/engine/TypeText.h"

namespace engine {

namespace content_value {

// Entries of `out` past the end of the list are left alone, so the caller's initial values serve
// as defaults. A failure midway leaves earlier entries overwritten, hence callers pass a scratch
// array and not the member itself.
bool Numbers(const Value& v, size_t least, size_t most, float* out, std::string* why, const char* what) {
    const auto& items = v.AsArray();
    bool fits = v.IsArray() && items.size() >= least && items.size() <= most;
    for (size_t i = 0; fits && i < items.size(); ++i) {
        fits = items[i].IsNumber() && std::isfinite(items[i].AsDouble());
        if (fits) out[i] = static_cast<float>(items[i].AsDouble());
    }
    if (!fits) *why = std::string(what) + " expected";
    return fits;
}

bool ObjectOf(const Value& v, std::shared_ptr<GameObject>& out, std::string* why) {
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    auto go = v.AsRef().As<GameObject>();
    if (!v.IsRef() || !go) {
        *why = "an object of the prefab (its path) expected";
        return false;
    }
    out = std::move(go);
    return true;
}

}  // namespace content_value

bool ContentValue<AnimationCurve>::From(const Value& v, AnimationCurve& out, std::string* why) {
    if (!v.IsArray()) return (*why = "a list of keys [time, value(, inSlope, outSlope)] expected", false);
    // Keys are gathered aside, so one bad key leaves `out` as it was. [0, 1] becomes a key at time
    // 0 with value 1 and both slopes 0.
    std::vector<Keyframe> keys;
    for (const auto& key : v.AsArray()) {
        float p[4] = {0, 0, 0, 0};
        if (!content_value::Numbers(key, 2, 4, p, why, "a key [time, value(, inSlope, outSlope)]")) return false;
        keys.push_back(Keyframe{p[0], p[1], p[2], p[3]});
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

Value ContentValue<AnimationCurve>::To(const AnimationCurve& curve) {
    // Built in place: GCC's optimiser takes initialiser-list Values for uninitialised variants.
    ValueArray keys;
    keys.reserve(curve.keys().size());
    for (const auto& k : curve.keys()) {
        ValueArray key;
        key.reserve(4);
        for (float part : {k.time, k.value, k.inTangent, k.outTangent}) key.emplace_back(part);
        keys.emplace_back(std::move(key));
    }
    return Value(std::move(keys));
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, hence free; on failure it is null, which
    // free accepts.
    std::free(demangled);
    // Drop template arguments, then namespaces and enclosing classes.
    if (auto angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    // Must follow the cut at '<', since template arguments may contain "::" too: a::List<b::Item>
    // becomes a::List, then List. In the other order it would end as Item>.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string EnumerationTypeName(const std::type_info& type) {
    const auto* e = DescribedEnumeration(type);
    return e ? e->name : ShortTypeName(type);
}

std::string ComponentTypeName(const std::type_info& type) { return ShortTypeName(type); }

}  // namespace engine
