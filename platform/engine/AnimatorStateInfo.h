#pragma once
// What an animator layer is playing: the state's hashes, its normalised time (0 at the start,
// 1 at the end of the first pass; it keeps growing, so 1.25 is a quarter into the second
// loop), its length in seconds and whether it loops. Hash 0 means no state.

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;

    bool IsValid() const { return fullPathHash != 0; }
};

}  // namespace engine
