#pragma once
// A player wrapping one engine audio source, added beside it on the same scene object when
// this behaviour is created. It remembers the clip handle it was last given, so the sound
// manager can give the handle back when the player is reused. Main thread only.

#include <memory>

#include "audio/ExtAudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace GameLogic {

class ExtAudioSource : public engine::Behaviour {
  public:
    // Plays the engine source's current clip.
    void Play();
    // Remembers `clip` and plays its engine clip on the source.
    void Play(std::shared_ptr<ExtAudioClip> clip);
    // Remembers `clip`, gives the source its engine clip and plays it once on top.
    void PlayOneShot(std::shared_ptr<ExtAudioClip> clip);
    void Stop();

    // Straight through to the engine source (false / 0 before the behaviour was created).
    bool isPlaying() const;
    float volume() const;
    void set_volume(float volume);
    bool loop() const;
    void set_loop(bool loop);

    std::shared_ptr<engine::AudioSource> audioSource;
    std::shared_ptr<ExtAudioClip> clip;

    const char* TypeName() const override { return "ExtAudioSource"; }

    static void Describe(auto& d) {
        using S = ExtAudioSource;
        d.Class("GameLogic.ExtAudioSource", "A player wrapping one engine audio source, remembering its clip handle",
                engine::BaseClass<engine::Behaviour>);
        d.ReadOnly("audioSource", "the engine source beside it, added when created", &S::audioSource);
        d.Field("clip", "the handle last given to Play or PlayOneShot", &S::clip);
        d.ReadOnly("isPlaying", "the source is playing", &S::isPlaying);
        d.Property("volume", "the source's volume (0..1)", &S::volume, &S::set_volume);
        d.Property("loop", "the source loops", &S::loop, &S::set_loop);
        d.Method("Play", "plays the current clip, or remembers a handle and plays its clip",
                 [](ExtAudioSource& s) { s.Play(); },
                 [](ExtAudioSource& s, std::shared_ptr<ExtAudioClip> clip) { s.Play(std::move(clip)); });
        d.Method("PlayOneShot", "remembers a handle and plays its clip once on top",
                 [](ExtAudioSource& s, std::shared_ptr<ExtAudioClip> clip) { s.PlayOneShot(std::move(clip)); });
        d.Method("Stop", "stops the source", &S::Stop);
    }

  protected:
    void Awake() override;
};

}  // namespace GameLogic
