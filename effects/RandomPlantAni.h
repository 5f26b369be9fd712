#pragma once
// Varies a plant's animation: plays a random one of the animator states named in `aniStr`
// (comma-separated), and whenever the state of layer 0 has played to its end, another random
// one (possibly the same). Checked every physics step. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

class RandomPlantAni : public engine::Behaviour {
public:
    std::string aniStr;

    const char* TypeName() const override { return "RandomPlantAni"; }

    static void Describe(auto& d) {
        d.Class("RandomPlantAni", "Plays random animator states one after another", engine::BaseClass<engine::Behaviour>);
        d.Configured("aniStr", "the animator state names, comma-separated", &RandomPlantAni::aniStr);
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void PlayRandom();

    std::vector<std::string> names_;
};
