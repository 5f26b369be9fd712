/*
 * Decode is the core: it runs libsndfile over a view of the caller's memory and gathers all frames
 * into one interleaved float vector, which the clip then holds as shared const data. LoadFromFile
 * reads a file into memory and passes it to Decode, and FromEncoded logs the error where Decode
 * would report it. Create skips decoding and only checks the shape of samples it is given.
 */
#include "platform/engine/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/engine/Debug.h"

namespace engine {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

// libsndfile reads from memory through these callbacks.
struct MemoryReader {
    // Only a view: the encoded bytes must stay alive for as long as the SNDFILE reads through it.
    std::string_view bytes;
    sf_count_t offset = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    const auto size = static_cast<sf_count_t>(r->bytes.size());
    sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? r->offset + offset : size + offset;
    // The position stays within 0..size, where size means the end, so Read cannot start outside
    // the view. In 100 bytes, -10 from the end gives 90 and +10 gives 100.
    r->offset = std::clamp<sf_count_t>(target, 0, size);
    return r->offset;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    const auto size = static_cast<sf_count_t>(r->bytes.size());
    // Limited to what is left: with 100 bytes, offset 90 and count 32, n is 10. At the end it is
    // 0, which signals the end of the data.
    const sf_count_t n = std::clamp<sf_count_t>(size - r->offset, 0, std::max<sf_count_t>(count, 0));
    if (n > 0) std::memcpy(out, r->bytes.data() + r->offset, static_cast<size_t>(n));
    r->offset += n;
    return n;
}

// Fills the write slot of SF_VIRTUAL_IO; Decode opens with SFM_READ, so there is nothing to store.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryReader*>(user)->offset;
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

bool ValidShape(int channels, int frequency) {
    return channels >= 1 && channels <= kMaxChannels && frequency >= 1 && frequency <= kMaxFrequency;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// Does not validate its arguments; the test on channels only prevents a division by zero. A
// partial frame is left out of frames_: 7 stereo floats count as 3 frames, although data_ keeps
// all 7.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : Object(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0),
      data_(std::make_shared<const std::vector<float>>(std::move(data))) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> data) {
    // ValidShape comes first, so the remainder is never taken by zero. Empty data passes and gives
    // a clip of zero frames.
    if (!ValidShape(channels, frequency) || data.size() % static_cast<size_t>(channels) != 0) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes, std::string* error) {
    const std::string what = "cannot decode audio clip " + name + ": ";
    if (bytes.empty()) {
        SetError(error, what + "no data");
        return nullptr;
    }
    // Declared before the file handle, so it is destroyed after sf_close and the callbacks never
    // see a dead reader.
    MemoryReader reader{bytes};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &reader));
    if (!file) {
        // There is no handle to ask after a failed open; passing null makes libsndfile report that
        // open's error.
        SetError(error, what + sf_strerror(nullptr));
        return nullptr;
    }
    if (!ValidShape(info.channels, info.samplerate)) {
        SetError(error, what + std::to_string(info.channels) + " channels at " +
                            std::to_string(info.samplerate) + " Hz is not supported");
        return nullptr;
    }
    // Read in blocks to the end: some formats do not know their length up front.
    std::vector<float> data;
    // The header's frame count serves only as a reservation hint. Beyond the limit nothing is
    // reserved, and the loop applies MAX_SAMPLES to the samples really decoded.
    if (info.frames > 0 && info.frames * info.channels <= MAX_SAMPLES)
        data.reserve(static_cast<size_t>(info.frames * info.channels));
    std::vector<float> block(static_cast<size_t>(4096 * info.channels));
    while (true) {
        // This call counts frames, not samples: 4096 stereo frames fill 8192 floats, hence the
        // multiplications by the channel count below.
        const sf_count_t got = sf_readf_float(file.get(), block.data(), 4096);
        if (got <= 0) break;
        // Tested before the insert, so data never grows past the limit.
        if (static_cast<int64_t>(data.size()) + got * info.channels > MAX_SAMPLES) {
            SetError(error, what + "longer than " + std::to_string(MAX_SAMPLES) + " samples");
            return nullptr;
        }
        data.insert(data.end(), block.begin(), block.begin() + got * info.channels);
    }
    // A read of zero can mean the end or a decoding error. Asking here makes a damaged file fail
    // as a whole, where it would otherwise yield a shortened clip.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        SetError(error, what + sf_strerror(file.get()));
        return nullptr;
    }
    if (data.empty()) {
        SetError(error, what + "no audio frames");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromEncoded(std::string name, std::string_view bytes) {
    std::string error;
    auto clip = Decode(std::move(name), bytes, &error);
    if (!clip) Debug::LogError("AudioClip: " + error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::string name = std::filesystem::path(path).stem().string();
    if (!in) {
        SetError(error, "cannot decode audio clip " + name + ": cannot open " + path);
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(std::move(name), bytes, error);
}

}  // namespace engine
