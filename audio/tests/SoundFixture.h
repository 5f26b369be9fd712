#pragma once
// Fixture of the sound manager tests: the resources subsystem in bundle mode on bundles of
// real encoded sound written for the test (two music tracks, three effects, one that does not
// decode, and the mixer asset), the engine's sound installed, stored preferences in the
// test's folder, and the load references each name holds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/AppConst.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/engine/PlayerPrefs.h"
#include "resources/ResMgrResourcesManager.h"
#include "resources/ResourcesManager.h"
#include "resources/RuntimeResLoader.h"
#include "resources/tests/ResourcesFixture.h"

namespace soundtest {

constexpr double kFrame = 1.0 / 60;

class SoundTest : public restest::ResourcesTest {
  protected:
    void SetUp() override {
        engine::AudioSystem::Install();
        ResourcesTest::SetUp();
        engine::AudioSystem::FinishOutput();
        using GameLogic::AppConst;
        savedMode_ = AppConst::bundleMode;
        savedData_ = AppConst::PersistentDataPath;
        savedStream_ = AppConst::StreamPath;
        AppConst::bundleMode = true;
        AppConst::PersistentDataPath = data().string() + "/";
        AppConst::StreamPath = package().string() + "/";
        engine::PlayerPrefs::SetFilePath((data() / "playerprefs.json").string());
        PublishSounds();
        GameLogic::ResourcesManager::Instance()->Initialize(true);
    }
    void TearDown() override {
        engine::AudioSystem::FinishOutput();
        ResourcesTest::TearDown();
        GameLogic::AppConst::bundleMode = savedMode_;
        GameLogic::AppConst::PersistentDataPath = savedData_;
        GameLogic::AppConst::StreamPath = savedStream_;
    }

    void PublishSounds() {
        const int r = engine::AudioSystem::OUTPUT_RATE;
        auto wav = [&](const char* file, double seconds, double hz) {
            return audiotest::Encode(scratch_ / file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, r,
                                     audiotest::Tone(seconds, r, 1, hz, 0.5f));
        };
        PublishContent(
            {{"audio/music",
              {},
              {{"MusicA.wav", wav("a.wav", 2.0, 420)}, {"MusicB.wav", wav("b.wav", 2.0, 630)}}},
             {"audio/effects",
              {},
              {{"Click.wav", wav("c.wav", 0.05, 2100)},
               {"Long.wav", wav("l.wav", 3.0, 840)},
               {"Broken.wav", "RIFF....WAVEnot really"}}},
             {"audio/mixer", {}, {{"GameAudioMixer.mixer", R"({"groups": [{"name": "Master", "children": [
                              {"name": "Music", "volume": 0.5}, {"name": "Effects"}]}]})"}}}},
            package());
    }

    static GameLogic::SoundManager& Sound() { return *GameLogic::SoundManager::Instance(); }
    // Load references held on `name` (0 when it has no entry).
    static int Refs(const std::string& name) {
        auto& map = Runtime()->ResMap();
        auto it = map.find(name);
        return it == map.end() ? 0 : it->second->RefCount;
    }
    // Steps frames until `done` holds (at most `limit`); the frames stepped.
    static int StepUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            engine::Engine::Step(kFrame);
            ++n;
        }
        return n;
    }
    static float MusicVolumeNow() { return Sound().audioSource->volume(); }
    static std::string MusicName() {
        return Sound().audioSource->clip ? Sound().audioSource->clip->name() : "";
    }

    bool savedMode_ = false;
    std::string savedData_, savedStream_;
};

}  // namespace soundtest
