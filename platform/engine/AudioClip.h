#pragma once
// Decoded audio in memory: interleaved float samples, channel count and sample rate, so that
// length and channels are real. FromEncoded decodes WAV, Ogg Vorbis or FLAC bytes (libsndfile).
// Only the model the web requests fill: no playback here. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    // Null (logged) when the bytes are not audio libsndfile reads.
    static std::shared_ptr<AudioClip> FromEncoded(std::string name, std::string_view bytes);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / static_cast<size_t>(channels_)) : 0; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    const char* TypeName() const override { return "AudioClip"; }

    // Longer audio is refused rather than decoded into memory.
    static constexpr long long MAX_SAMPLES = 48000LL * 60 * 30 * 2;

private:
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace engine
