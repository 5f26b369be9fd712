#pragma once
// A sound asset: decoded PCM as interleaved 32-bit floats, with its channel count, sample rate
// and length. Decoded once, with libsndfile (WAV, Ogg Vorbis, FLAC and the other formats it
// reads), from a bundle entry's bytes, a download or a file; the samples never change
// afterwards, so sources and the mixer (platform/audio) read them without copying.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AssetReference.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"

namespace engine {

class AudioClip : public Object {
  public:
    // Longest clip accepted, in samples of all channels together (30 minutes of 48 kHz
    // stereo): a corrupt header cannot make us allocate without bound.
    static constexpr int64_t MAX_SAMPLES = int64_t{48000} * 60 * 30 * 2;

    // Decodes encoded audio; null and a message in *error (when given) if the bytes are not
    // a sound libsndfile can read, or are empty, too long or of an unsupported shape.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes, std::string* error);
    // Decode for downloads: null, with the reason in the error log, when the bytes are not
    // sound.
    static std::shared_ptr<AudioClip> FromEncoded(std::string name, std::string_view bytes);
    // The same for a file on disk; the clip is named after the file without its extension.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, std::string* error);
    // A clip made from samples (interleaved, `channels` per frame); null when the shape is
    // wrong (channels 1..8, frequency 1..384000, whole frames).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> data);

    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel each).
    int64_t samples() const { return frames_; }
    // Seconds.
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    const std::vector<float>& data() const { return *data_; }
    const char* TypeName() const override { return "AudioClip"; }

    static void Describe(auto& d) {
        d.Class("engine.AudioClip", "Decoded sound: samples, channels, frequency and length", BaseClass<Object>);
        d.ReadOnly("length", "seconds", [](const AudioClip& c) { return static_cast<double>(c.length()); });
        d.ReadOnly("channels", "channels per frame", &AudioClip::channels);
        d.ReadOnly("frequency", "frames per second", &AudioClip::frequency);
        d.ReadOnly("samples", "frames (one sample per channel each)", &AudioClip::samples);
    }

  private:
    int channels_;
    int frequency_;
    int64_t frames_;
    std::shared_ptr<const std::vector<float>> data_;
};

// An audio source's clip crosses as the clip itself (Instantiate copies it).
template <>
struct ContentValue<std::shared_ptr<AudioClip>> : AssetReference<AudioClip> {};

}  // namespace engine
