/*
 * Checks how AudioClip turns bytes, files and raw samples into clips, and what it refuses. Audio
 * is made on the spot: Tone produces samples, Encode writes them to a scratch folder and returns
 * the file's bytes, and those go to Decode or the asset factory. Each test has its own scratch
 * folder where it needs files, so the tests share no sound data.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/engine/AssetFactory.h"
#include "platform/engine/AudioClip.h"
#include "tests/support/ScratchFolder.h"

namespace {

using engine::AudioClip;

TEST(AudioClipTest, DecodesTheFormatsClipsShipInWithTheirRealShape) {
    marlin::testing::ScratchFolder folder;
    struct Case {
        const char* file;
        int format;
        int channels;
        int rate;
        double seconds;
    };
    // The rows vary container, sample format, channel count and rate together, so a decoder that
    // assumed one fixed shape would fail on some row.
    const Case cases[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.2},
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 0.5},
        {"click.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000, 0.1},
        {"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto tone = audiotest::Tone(c.seconds, c.rate, c.channels, 440);
        const std::string bytes = audiotest::Encode(folder / c.file, c.format, c.channels, c.rate, tone);
        std::string error;
        auto clip = AudioClip::Decode("Clip", bytes, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        // The tone holds interleaved values, so dividing by the channels gives frames: 0.2 s at
        // 22050 is 4410 of them.
        EXPECT_EQ(clip->samples(), static_cast<int64_t>(tone.size()) / c.channels);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-9);
        // Lossy Ogg Vorbis keeps the tone's level, not its exact samples.
        EXPECT_NEAR(clip->data()[static_cast<size_t>(c.channels) * 25],
                    tone[static_cast<size_t>(c.channels) * 25], c.format & SF_FORMAT_VORBIS ? 0.05 : 1e-4);
    }
}

TEST(AudioClipTest, BytesThatAreNotSoundAreRefusedWithAClearMessage) {
    marlin::testing::ScratchFolder folder;
    const std::string wav = audiotest::Encode(folder / "ok.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                                              audiotest::Tone(0.1, 8000, 1, 200));
    // The rows fail at different depths: bytes of no known format, a WAV cut after its first 12
    // bytes, which ends before the format chunk, and a well-formed WAV with no frames in it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all"},
        {"header only", wav.substr(0, 12)},
        {"no frames", audiotest::Encode(folder / "empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {})},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(AudioClip::Decode("Broken", bytes, &error));
        // The message must carry the name given to Decode, so a user can tell which clip is
        // broken.
        EXPECT_TRUE(error.starts_with("cannot decode audio clip Broken: ")) << error;
    }
}

TEST(AudioClipTest, BundleEntriesBecomeClipsByTheirExtension) {
    marlin::testing::ScratchFolder folder;
    // Registers the clip extensions with the factory; Create depends on this for the lookups
    // below.
    engine::AudioSystem::Install();
    const std::string wav = audiotest::Encode(folder / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100,
                                              audiotest::Tone(0.05, 44100, 2, 300));
    std::string error;
    // The upper-case extension shows that matching ignores case, and the name expected below has
    // lost both folder and extension.
    auto asset = engine::AssetFactory::Create("audio/Click.WAV", wav, &error);
    auto clip = std::dynamic_pointer_cast<AudioClip>(asset);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "Click");
    EXPECT_EQ(clip->channels(), 2);
    // A known extension is not enough: the bytes still have to decode, and the decoder's message
    // comes back through the factory.
    EXPECT_FALSE(engine::AssetFactory::Create("audio/Bad.ogg", "garbage", &error));
    EXPECT_NE(error.find("cannot decode audio clip Bad"), std::string::npos) << error;
}

TEST(AudioClipTest, FilesDecodeUnderTheirOwnNameAndMissingOnesAreRefused) {
    marlin::testing::ScratchFolder folder;
    audiotest::Encode(folder / "Fanfare.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000,
                      audiotest::Tone(0.25, 48000, 2, 330));
    std::string error;
    auto clip = AudioClip::LoadFromFile(folder.P("Fanfare.flac"), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "Fanfare");
    // 0.25 s at 48000 gives 12000 frames, counted per channel pair and not per value.
    EXPECT_EQ(clip->samples(), 12000);
    // A missing file fails with the same prefix as bad bytes, followed by the reason that it could
    // not be opened.
    EXPECT_FALSE(AudioClip::LoadFromFile(folder.P("Missing.ogg"), &error));
    EXPECT_NE(error.find("cannot decode audio clip Missing: cannot open"), std::string::npos) << error;
}

TEST(AudioClipTest, MadeClipsKeepWholeFramesOnly) {
    // Ten values over two channels make five whole frames, while eleven would leave half a frame
    // over. A channel count or rate of zero is refused as well.
    EXPECT_TRUE(AudioClip::Create("ok", 2, 44100, std::vector<float>(10)));
    EXPECT_FALSE(AudioClip::Create("odd", 2, 44100, std::vector<float>(11)));
    EXPECT_FALSE(AudioClip::Create("no channels", 0, 44100, {}));
    EXPECT_FALSE(AudioClip::Create("no rate", 1, 0, {}));
}

}  // namespace
