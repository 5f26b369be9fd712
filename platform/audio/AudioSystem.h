#pragma once
// The engine's sound: the software mixer, the chosen output and the clock that drives them.
// At the start of every frame it mixes every playing source from where it stopped up to the
// engine's unscaled time (the virtual clock under Engine::Step, the real one under Run) at
// OUTPUT_RATE frames per second, hands the block to the output and ends the clips that ran
// out. Sources started during a frame begin sounding at that frame's time. An engine reset
// starts the clock over with it (the output stays). Install registers the audio asset kinds
// (".wav", ".ogg", ".flac" clips, ".mixer" mixers) and component types. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem {
  public:
    static constexpr int OUTPUT_RATE = 44100;

    // Asset kinds, component types and the frame clock; idempotent.
    static void Install();
    // Finishes the current output (a WAV file is completed) and renders into `output` from
    // now on; null means the null output. False with *error when finishing the old one failed.
    static bool SetOutput(std::unique_ptr<AudioOutput> output, std::string* error = nullptr);
    // Finishes the current output and goes back to the null one.
    static bool FinishOutput(std::string* error = nullptr);
    static const AudioOutput& output();

    // Mixes up to the engine's unscaled time; the frame clock calls it.
    static void Render();
    // Stereo frames rendered since the clock started.
    static int64_t renderedFrames();
    // Sources with something playing (or paused) that the mixer visits.
    static size_t engagedSourceCount();

    static float listenerVolume();
    static void set_listenerVolume(float volume);
    static bool listenerPaused();
    static void set_listenerPaused(bool paused);

  private:
    friend class AudioSource;
    friend class AudioListener;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);
    static void OnEngineReset();
};

}  // namespace engine
