#pragma once
// The machine's sound device through SDL2's queued playback: each block is queued for the
// device, which plays it from SDL's own thread (SDL guards the queue; nothing of ours is
// shared). When the queue grows past half a second (the game clock ran ahead of the device's)
// it is cleared, so the sound stays close to the picture. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace engine {

class DeviceAudioOutput : public AudioOutput {
  public:
    // Null with *error (SDL's reason) when there is no device to open.
    static std::unique_ptr<DeviceAudioOutput> Open(int rate, std::string* error);
    ~DeviceAudioOutput() override;

    void Write(const float* interleaved, int64_t frames) override;
    bool Finish(std::string* error) override;
    std::string Describe() const override { return "device"; }

  private:
    DeviceAudioOutput(uint32_t device, int rate) : device_(device), rate_(rate) {}
    void Close();

    uint32_t device_;
    int rate_;
};

}  // namespace engine
