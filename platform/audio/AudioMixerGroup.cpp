/*
 * Keeps a group's gain within 0 to 1, with 1 for a value that is not finite, and climbs the parent
 * links to combine gains or names: 0.5 inside 0.8 gives 0.4.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, float volume) : Object(std::move(name)) {
    set_volume(volume);
}

void AudioMixerGroup::set_volume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioMixerGroup::effectiveVolume() const {
    float gain = volume_;
    for (const AudioMixerGroup* g = parent_; g; g = g->parent_) gain *= g->volume_;
    return gain;
}

std::string AudioMixerGroup::path() const {
    return parent_ ? parent_->path() + "/" + name() : name();
}

}  // namespace engine
