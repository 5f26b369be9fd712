#pragma once
// The ears of the scene: spatial sources are heard by their distance and side relative to the
// first enabled listener. AudioListener::volume scales everything heard; pause silences it
// (sources keep advancing). Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class AudioListener : public Behaviour {
  public:
    ~AudioListener() override;

    // Master gain, 0..1 (set clamps; not-a-number ignored).
    static float volume();
    static void set_volume(float volume);
    static bool pause();
    static void set_pause(bool paused);

    const char* TypeName() const override { return "AudioListener"; }

    static void Describe(auto& d) {
        d.Class("engine.AudioListener", "The ears of the scene: spatial sources are heard relative to the first enabled one",
                BaseClass<Behaviour>);
        d.StaticProperty("volume", "master gain of everything heard, 0..1", &AudioListener::volume, &AudioListener::set_volume);
        d.StaticProperty("pause", "silences everything while true", &AudioListener::pause, &AudioListener::set_pause);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
