#pragma once
// The ears of the scene: spatial sources are heard by their distance and side relative to the
// first enabled listener. AudioListener::volume scales everything heard; pause silences it
// (sources keep advancing). Main thread only.

#include "platform/engine/Behaviour.h"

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

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
