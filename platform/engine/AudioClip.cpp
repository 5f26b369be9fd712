#include "platform/engine/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

// libsndfile reading from a byte range in memory.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file->at + offset : size + offset;
    file->at = std::clamp<sf_count_t>(target, 0, size);
    return file->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t left = static_cast<sf_count_t>(file->bytes.size()) - file->at;
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
    std::memcpy(out, file->bytes.data() + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : Object(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromEncoded(std::string name, std::string_view bytes) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) {
        Debug::LogError(std::string("AudioClip: not readable audio (") + sf_strerror(nullptr) + ")");
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames * info.channels > MAX_SAMPLES) {
        Debug::LogError("AudioClip: audio of " + std::to_string(info.frames) + " frames refused");
        sf_close(sound);
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
    samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0) * info.channels));
    return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, std::move(samples));
}

}  // namespace engine
