/*
 * Turns an output's name into an open output. A device that cannot be opened is not an error: the
 * caller gets the null output, and the reason goes to notice instead.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/DeviceAudioOutput.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/WavFileOutput.h"

namespace engine {

std::unique_ptr<AudioOutput> AudioOutput::Open(const std::string& choice, int rate, std::string* error,
                                               std::string* notice) {
    if (choice == "null") return std::make_unique<NullAudioOutput>();
    // Cuts off the four characters of "wav:", so "wav:out.wav" asks for the file out.wav.
    if (choice.starts_with("wav:")) return WavFileOutput::Create(choice.substr(4), rate, error);
    if (choice == "device") {
        std::string why;
        if (auto device = DeviceAudioOutput::Open(rate, &why)) return device;
        if (notice)
            *notice = "no sound device could be opened (" + why + "); the sound goes to the null output";
        return std::make_unique<NullAudioOutput>();
    }
    if (error) *error = "unknown audio output '" + choice + "' (null, wav:FILE or device)";
    return nullptr;
}

}  // namespace engine
