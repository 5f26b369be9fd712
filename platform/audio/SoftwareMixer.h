#pragma once
// The mixing core: adds voices (clips being played at a position, with a gain per output
// channel) into an interleaved float stereo buffer at a fixed output rate. Knows nothing of
// sources or the engine: the audio system hands it the voices of one block at a time. A
// voice's gain moves in a straight line from its start gains to its end gains across the
// block, so volume steps between blocks (fades of one step per frame) are heard as slopes,
// not clicks. Clips at another rate are resampled linearly; mono clips feed both channels,
// clips with more than two channels give their first two. Single-threaded.

#include <cstdint>
#include <span>

namespace engine {

struct MixVoice {
    const float* samples = nullptr;  // interleaved, `channels` per frame
    int channels = 1;
    int64_t frames = 0;
    int frequency = 0;
    double position = 0;  // in clip frames; advanced by Mix
    bool loop = false;
    float startGainLeft = 0, startGainRight = 0;
    float endGainLeft = 0, endGainRight = 0;
    bool finished = false;  // set by Mix when a voice that does not loop ran out
};

class SoftwareMixer {
  public:
    explicit SoftwareMixer(int outputRate) : rate_(outputRate) {}

    int outputRate() const { return rate_; }
    // Writes `frames` stereo frames into out (2 * frames floats; cleared first), adding every
    // voice that has not finished, held within full scale (-1..1). Positions advance by the
    // voice's rate over the block.
    void Mix(std::span<MixVoice> voices, float* out, int64_t frames) const;

  private:
    int rate_;
};

}  // namespace engine
