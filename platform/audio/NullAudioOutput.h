#pragma once
// The output that keeps nothing: the mixer still runs (sources advance and end on time), the
// frames are only counted. Main thread only.

#include <cstdint>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
  public:
    void Write(const float*, int64_t frames) override { framesWritten_ += frames; }
    bool Finish(std::string*) override { return true; }
    std::string Describe() const override { return "null"; }
    int64_t framesWritten() const { return framesWritten_; }

  private:
    int64_t framesWritten_ = 0;
};

}  // namespace engine
