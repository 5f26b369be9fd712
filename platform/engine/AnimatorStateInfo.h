#pragma once
// What an animator layer is playing: the state's hashes, its normalised time (0 at the start,
// 1 at the end of the first pass; it keeps growing, so 1.25 is a quarter into the second
// loop), its length in seconds and whether it loops. Hash 0 means no state.

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;

    bool IsValid() const { return fullPathHash != 0; }
    // The state is the one named by full path or short name (defined with the animator).
    bool IsName(std::string_view name) const;

    static void Describe(auto& d) {
        using I = AnimatorStateInfo;
        d.Class("engine.AnimatorStateInfo", "What an animator layer is playing (hash 0: nothing)");
        d.ReadOnly("fullPathHash", "hash of \"<layer>.<state>\"", &I::fullPathHash);
        d.ReadOnly("shortNameHash", "hash of the state's name", &I::shortNameHash);
        d.ReadOnly("normalizedTime", "passes through the state so far (1.25: a quarter into the second)", &I::normalizedTime);
        d.ReadOnly("length", "the state's length in seconds", &I::length);
        d.ReadOnly("loop", "the state loops", &I::loop);
        d.Method("IsName", "the state is the one named by full path or short name",
                 [](const I& info, const std::string& name) { return info.IsName(name); });
    }
};

}  // namespace engine
