#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The gains of output frame `at` of a block of `total` frames: a line from start to end.
struct Ramp {
    float left, right, stepLeft, stepRight;
    Ramp(const MixVoice& v, int64_t total) {
        const float n = static_cast<float>(std::max<int64_t>(total, 1));
        left = v.startGainLeft;
        right = v.startGainRight;
        stepLeft = (v.endGainLeft - v.startGainLeft) / n;
        stepRight = (v.endGainRight - v.startGainRight) / n;
    }
};

// Same-rate voices: a straight copy-and-scale over runs of whole frames, split at the clip's
// end (wrapping when it loops). The loops are simple enough for the compiler to vectorise.
void MixSameRate(MixVoice& v, float* out, int64_t frames, const Ramp& ramp) {
    auto pos = static_cast<int64_t>(v.position);
    int64_t done = 0;
    const int ch = v.channels;
    while (done < frames) {
        if (pos >= v.frames) {
            if (!v.loop) {
                v.finished = true;
                break;
            }
            pos = 0;
        }
        const int64_t run = std::min(frames - done, v.frames - pos);
        const float* in = v.samples + pos * ch;
        float* o = out + done * 2;
        const float l0 = ramp.left + ramp.stepLeft * static_cast<float>(done);
        const float r0 = ramp.right + ramp.stepRight * static_cast<float>(done);
        if (ch == 1) {
            for (int64_t i = 0; i < run; ++i) {
                const float fi = static_cast<float>(i);
                const float s = in[i];
                o[2 * i] += s * (l0 + ramp.stepLeft * fi);
                o[2 * i + 1] += s * (r0 + ramp.stepRight * fi);
            }
        } else if (ch == 2) {
            for (int64_t i = 0; i < run; ++i) {
                const float fi = static_cast<float>(i);
                o[2 * i] += in[2 * i] * (l0 + ramp.stepLeft * fi);
                o[2 * i + 1] += in[2 * i + 1] * (r0 + ramp.stepRight * fi);
            }
        } else {
            for (int64_t i = 0; i < run; ++i) {
                const float fi = static_cast<float>(i);
                o[2 * i] += in[i * ch] * (l0 + ramp.stepLeft * fi);
                o[2 * i + 1] += in[i * ch + 1] * (r0 + ramp.stepRight * fi);
            }
        }
        done += run;
        pos += run;
    }
    if (!v.finished && pos >= v.frames) {
        if (v.loop)
            pos = 0;
        else
            v.finished = true;
    }
    v.position = static_cast<double>(pos);
}

// Sample `frame` of channel `c`, reading past the end as the loop's start or as silence.
float SampleAt(const MixVoice& v, int64_t frame, int c) {
    if (frame >= v.frames) {
        if (!v.loop) return 0.0f;
        frame -= v.frames;
    }
    const int channel = v.channels == 1 ? 0 : c;
    return v.samples[frame * v.channels + channel];
}

void MixResampled(MixVoice& v, float* out, int64_t frames, const Ramp& ramp, double step) {
    double pos = v.position;
    const auto length = static_cast<double>(v.frames);
    for (int64_t i = 0; i < frames; ++i) {
        if (pos >= length) {
            if (!v.loop) {
                v.finished = true;
                break;
            }
            pos = std::fmod(pos, length);
        }
        const auto at = static_cast<int64_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(at));
        const float fi = static_cast<float>(i);
        const float l = SampleAt(v, at, 0) + (SampleAt(v, at + 1, 0) - SampleAt(v, at, 0)) * frac;
        const float r = SampleAt(v, at, 1) + (SampleAt(v, at + 1, 1) - SampleAt(v, at, 1)) * frac;
        out[2 * i] += l * (ramp.left + ramp.stepLeft * fi);
        out[2 * i + 1] += r * (ramp.right + ramp.stepRight * fi);
        pos += step;
    }
    if (!v.finished && pos >= length) {
        if (v.loop)
            pos = std::fmod(pos, length);
        else
            v.finished = true;
    }
    v.position = pos;
}

}  // namespace

void SoftwareMixer::Mix(std::span<MixVoice> voices, float* out, int64_t frames) const {
    if (frames <= 0) return;
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    if (voices.empty()) return;  // silence: nothing to add or hold
    for (auto& v : voices) {
        if (v.finished || !v.samples || v.frames <= 0 || v.channels < 1 || v.frequency <= 0) {
            v.finished = true;
            continue;
        }
        const Ramp ramp(v, frames);
        if (v.frequency == rate_ && v.position == std::floor(v.position)) {
            MixSameRate(v, out, frames, ramp);
        } else {
            MixResampled(v, out, frames, ramp, static_cast<double>(v.frequency) / rate_);
        }
    }
    // Full scale is the limit of every device: louder sums are held there, as a device would.
    for (int64_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
