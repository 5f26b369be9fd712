#pragma once
// Writes the session's sound into a WAV file (32-bit float, stereo) with libsndfile. The
// frames go to a temporary file beside the target, which replaces the target only when the
// output is finished: an interrupted session never leaves a half-written WAV under the name
// asked for. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace engine {

class WavFileOutput : public AudioOutput {
  public:
    // Null with *error when the temporary file cannot be created.
    static std::unique_ptr<WavFileOutput> Create(const std::string& path, int rate, std::string* error);
    ~WavFileOutput() override;

    void Write(const float* interleaved, int64_t frames) override;
    bool Finish(std::string* error) override;
    std::string Describe() const override { return "wav:" + path_; }
    int64_t framesWritten() const { return framesWritten_; }

  private:
    struct File;
    WavFileOutput(std::string path, std::string temporary, std::unique_ptr<File> file);

    std::string path_;
    std::string temporary_;
    std::unique_ptr<File> file_;
    int64_t framesWritten_ = 0;
    bool writeFailed_ = false;
};

}  // namespace engine
