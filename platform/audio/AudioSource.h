#pragma once
// A sound player on a scene object: one clip played (looping or not) plus any number of
// one-shot plays on top, all scaled by the source's volume and its mixer group's, and placed
// in space by the object's position when spatialBlend is above 0. The audio system's mixer
// advances it with the engine's clock; when a clip that does not loop has played to its end,
// isPlaying turns false in the frame where that happens. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source was playing (not its one-shots).
    void set_clip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; not-a-number is ignored.
    void set_volume(float volume);
    bool loop = false;
    bool playOnAwake = true;  // plays the clip when the source is enabled
    bool mute = false;
    // 0: heard as is; 1: placed by its position around the listener (distance and side).
    float spatialBlend() const { return spatialBlend_; }
    void set_spatialBlend(float blend);
    float minDistance = 1.0f;    // full volume within this distance
    float maxDistance = 500.0f;  // no quieter beyond this distance
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // The clip is playing (not paused) or a one-shot is still sounding.
    bool isPlaying() const;
    // The position in the clip, in seconds and in frames; setting it seeks (clamped).
    float time() const;
    void set_time(float seconds);
    int64_t timeSamples() const;
    void set_timeSamples(int64_t frames);

    // Plays the clip from the start (from the paused place after Pause). Nothing without a
    // clip; a warning on a disabled source.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume * volumeScale; a null clip is
    // refused with a warning.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // One-shot plays still sounding.
    size_t oneShotCount() const { return oneShots_.size(); }

    const char* TypeName() const override { return "AudioSource"; }

    static void Describe(auto& d) {
        using S = AudioSource;
        d.Class("engine.AudioSource", "A sound player on a scene object: one clip plus one-shots on top", BaseClass<Behaviour>);
        d.Configured(
            "clip", "the clip played; a different clip stops the one playing", [](const S& s) { return s.clip(); },
            [](S& s, std::shared_ptr<AudioClip> clip) { s.set_clip(std::move(clip)); });
        d.Configured("volume", "gain, 0..1", &S::volume, &S::set_volume);
        d.Configured("loop", "the clip plays again from the start at its end", &S::loop);
        d.Configured("playOnAwake", "plays the clip when the source is enabled", &S::playOnAwake);
        d.Configured("mute", "silences the source without stopping it", &S::mute);
        d.Configured("spatialBlend", "0: heard as is; 1: placed by its position around the listener", &S::spatialBlend,
                     &S::set_spatialBlend);
        d.Configured("minDistance", "full volume within this distance", &S::minDistance);
        d.Configured("maxDistance", "no quieter beyond this distance", &S::maxDistance);
        d.Configured("outputAudioMixerGroup", "the mixer group the source is routed to; nil: straight out",
                     &S::outputAudioMixerGroup);
        d.ReadOnly("isPlaying", "the clip plays (not paused) or a one-shot still sounds", &S::isPlaying);
        d.Property("time", "position in the clip in seconds; setting seeks", &S::time, &S::set_time);
        d.Property("timeSamples", "position in the clip in frames; setting seeks", &S::timeSamples, &S::set_timeSamples);
        d.Method("Play", "plays the clip from the start (from the paused place after Pause)", &S::Play);
        d.Method("Stop", "stops the clip and every one-shot", &S::Stop);
        d.Method("Pause", "pauses the clip", &S::Pause);
        d.Method("UnPause", "resumes a paused clip", &S::UnPause);
        d.Method(
            "PlayOneShot", "plays a clip once on top, at volume times an optional scale",
            [](S& s, std::shared_ptr<AudioClip> clip) { s.PlayOneShot(std::move(clip)); },
            [](S& s, std::shared_ptr<AudioClip> clip, float scale) { s.PlayOneShot(std::move(clip), scale); });
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    friend struct AudioSourceMixing;  // the audio system's mixing steps
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // clip frames
        float scale = 1;
        bool heard = false;  // mixed at least once: gains ramp from the last ones
        float lastLeft = 0, lastRight = 0;
    };

    bool CanPlay(const char* what) const;
    void Engage();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float spatialBlend_ = 0.0f;
    std::optional<Voice> main_;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
    bool registered_ = false;
};

}  // namespace engine
