/*
 * Feeds mixed blocks to SDL's audio queue. Open starts the audio subsystem and a device together,
 * and Close releases both, whether it is reached from Finish or from the destructor. A device_ of
 * 0 marks the closed state, in which Write drops its input.
 */
#include "platform/audio/DeviceAudioOutput.h"

#include <SDL2/SDL.h>

#include "platform/engine/Debug.h"

namespace engine {

std::unique_ptr<DeviceAudioOutput> DeviceAudioOutput::Open(int rate, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (error) *error = SDL_GetError();
        // Balances the SDL_InitSubSystem above, as no object exists whose Close would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this call the queue would never drain.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<DeviceAudioOutput>(new DeviceAudioOutput(device, rate));
}

DeviceAudioOutput::~DeviceAudioOutput() {
    Close();
}

void DeviceAudioOutput::Close() {
    // Lets the destructor run after Finish without closing twice.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void DeviceAudioOutput::Write(const float* interleaved, int64_t frames) {
    if (device_ == 0 || frames <= 0) return;
    // Half a second in bytes: at 44100 that is 22050 * 2 * 4 = 176400.
    const uint32_t limit = static_cast<uint32_t>(rate_) / 2 * 2 * sizeof(float);
    if (SDL_GetQueuedAudioSize(device_) > limit) SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, interleaved, static_cast<uint32_t>(frames * 2 * sizeof(float))) != 0)
        Debug::LogWarning(std::string("audio device: ") + SDL_GetError());
}

bool DeviceAudioOutput::Finish(std::string*) {
    // Lets what is queued play out, for at most half a second.
    for (int i = 0; i < 50 && device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0; ++i) SDL_Delay(10);
    Close();
    return true;
}

}  // namespace engine
