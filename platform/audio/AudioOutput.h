#pragma once
// Where the mixed sound goes: each rendered block of interleaved float stereo frames at the
// audio system's rate is handed to one output. Outputs are chosen by name:
//   "null"      time advances, nothing is written (the default);
//   "wav:FILE"  the whole session into a WAV file (32-bit float stereo), complete when the
//               output is finished;
//   "device"    the machine's sound device (SDL2); where none can be opened, a clear message
//               and the null output.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Takes `frames` stereo frames (2 * frames floats).
    virtual void Write(const float* interleaved, int64_t frames) = 0;
    // Flushes and closes; false (with *error) when what was written could not be kept.
    // Later writes are ignored.
    virtual bool Finish(std::string* error) = 0;
    // "null", "wav:<path>", "device", as it was opened.
    virtual std::string Describe() const = 0;

    // Opens the output named by `choice` at `rate` frames per second. Null with *error on a
    // wrong choice or a WAV file that cannot be created; "device" without a device gives the
    // null output and a note in *notice.
    static std::unique_ptr<AudioOutput> Open(const std::string& choice, int rate, std::string* error,
                                             std::string* notice);
};

}  // namespace engine
