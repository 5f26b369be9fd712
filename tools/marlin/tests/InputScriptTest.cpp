/*
 * Tests the text form of scripted input and its playback through the engine. The first test calls
 * the parsers directly; the second hands their results to a script, installs it and samples the
 * engine's input state on each stepped frame. The engine is global state, so that test resets it
 * before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "tools/marlin/InputScript.h"

namespace marlin_cli {
namespace {

TEST(InputScriptTest, ParsesTapsAndKeysAndRejectsMalformedText) {
    std::string error;
    auto tap = InputScript::ParseTap("640,360@5", &error);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->frame, 5);
    EXPECT_FLOAT_EQ(tap->x, 640);
    EXPECT_FLOAT_EQ(tap->y, 360);
    auto key = InputScript::ParseKey("escape@2", &error);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key, engine::KeyCode::Escape);

    // Frames count from 1, so "@0" is rejected along with negative numbers, missing parts and
    // non-numeric text.
    for (const char* bad : {"640,360", "640@5", "a,b@5", "640,360@0", "640,360@x", "640,360@-3", ""})
        EXPECT_FALSE(InputScript::ParseTap(bad, &error)) << bad;
    for (const char* bad : {"escape", "nosuchkey@2", "escape@0"}) EXPECT_FALSE(InputScript::ParseKey(bad, &error)) << bad;
    EXPECT_NE(error.find("frame"), std::string::npos);
}

TEST(InputScriptTest, PressesOnItsFrameAndReleasesOnTheNext) {
    engine::Engine::Reset();
    InputScript script;
    script.Add(*InputScript::ParseTap("10,20@2", nullptr));
    script.Add(*InputScript::ParseKey("space@3", nullptr));
    script.Install();

    struct Seen {
        bool mouse, key;
    };
    std::vector<Seen> seen;
    // Takes one sample per frame, so seen[0] belongs to frame 1.
    engine::Engine::AddFrameHook(engine::FrameStage::Update, [&] {
        seen.push_back({engine::Input::GetMouseButton(0), engine::Input::GetKey(engine::KeyCode::Space)});
    });
    engine::Engine::StepFrames(5, 0.02);
    ASSERT_EQ(seen.size(), 5u);
    // The tap "@2" is down in the second sample only, the key "@3" in the third only.
    const bool mouse[] = {false, true, false, false, false};
    const bool key[] = {false, false, true, false, false};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].mouse, mouse[i]) << "frame " << i + 1;
        EXPECT_EQ(seen[i].key, key[i]) << "frame " << i + 1;
    }
    // The pointer stays where the tap put it after the button is released.
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 10);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 20);
    engine::Engine::Reset();
}

}  // namespace
}  // namespace marlin_cli
