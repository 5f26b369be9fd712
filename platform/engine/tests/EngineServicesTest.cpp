/*
 * Exercises the engine-wide services: messages sent by object name, mouse and key state per frame,
 * application, screen and shader settings, and the conversion between rotations and angles. These
 * services hold static state, so each test relies on the fixture's reset for its starting values
 * and on the fixture's log sink to count warnings. Input changes are queued by the test and become
 * visible when Engine::Step runs a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SendMessage.h"
#include "platform/engine/Shader.h"
#include "platform/engine/tests/EngineTestSupport.h"

namespace engine {
namespace {

class Receiver : public Behaviour {
public:
    std::vector<std::string> got;

protected:
    void Awake() override {
        // Awake runs inside AddComponent on an active object, so the handler is in place before
        // the test sends its first message.
        RegisterMessageHandler("OnInitLaunch", [this](const std::string& arg) { got.push_back(arg); });
    }
};

using EngineServicesTest = testing::EngineTest;

TEST_F(EngineServicesTest, SendMessageReachesActiveObjectsOnly) {
    auto go = GameObject::Create("SDKManager");
    auto r = go->AddComponent<Receiver>();
    EXPECT_TRUE(SendMessage("SDKManager", "OnInitLaunch", "{\"code\":0}"));
    EXPECT_EQ(r->got, std::vector<std::string>{"{\"code\":0}"});

    struct Case {
        const char* object;
        const char* method;
        const char* warning;
    };
    // The two misses fail at different stages, finding the object and finding the handler, and
    // each must log its own warning exactly once.
    const Case misses[] = {
        {"Nobody", "OnInitLaunch", "no active object named 'Nobody'"},
        {"SDKManager", "OnLogin", "OnLogin has no receiver"},
    };
    for (const auto& c : misses) {
        EXPECT_FALSE(SendMessage(c.object, c.method, "x"));
        EXPECT_EQ(CountLogs(LogType::Warning, c.warning), 1) << AllLogs();
    }
    // Deactivating hides the object from the name look-up even though its handler stays registered
    // and the test still holds the receiver.
    go->SetActive(false);
    EXPECT_FALSE(SendMessage("SDKManager", "OnInitLaunch", "later"));
    EXPECT_EQ(r->got.size(), 1u);
}

TEST_F(EngineServicesTest, InputDownAndUpLastExactlyOneFrame) {
    Input::SetMousePosition({10, 700});
    Input::PressMouseButton(0);
    Input::PressKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "takes effect at the next frame";
    struct Expect {
        bool held, down, up, keyDown;
    };
    std::vector<Expect> seen;
    // Samples the state once per frame, during the frame, so seen gets one entry for each Step
    // below.
    Engine::AddFrameHook(FrameStage::Update, [&] {
        seen.push_back({Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                        Input::GetKeyDown("escape")});
    });
    Engine::Step(0.01);
    Engine::Step(0.01);
    Input::ReleaseMouseButton(0);
    Engine::Step(0.01);
    Engine::Step(0.01);
    Input::PressMouseButton(0);
    Input::ReleaseMouseButton(0);  // a tap between two frames
    Engine::Step(0.01);
    // Columns are held, down, up and keyDown. The press shows down in frame 1 alone, the release
    // shows up in frame 3, and the tap shows down and up together in frame 5 with held already
    // false.
    const Expect expected[] = {{true, true, false, true}, {true, false, false, false}, {false, false, true, false},
                               {false, false, false, false}, {false, true, true, false}};
    // Stops the test on a mismatch, since the loop indexes both lists by the same count.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].held, expected[i].held) << i;
        EXPECT_EQ(seen[i].down, expected[i].down) << i;
        EXPECT_EQ(seen[i].up, expected[i].up) << i;
        EXPECT_EQ(seen[i].keyDown, expected[i].keyDown) << i;
    }
    // Escape was pressed before the first frame and not released, so it is still held although its
    // down flag lasted one frame.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 700));
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_EQ(CountLogs(LogType::Warning, "no such key"), 1);
}

TEST_F(EngineServicesTest, ApplicationScreenAndShaderState) {
    EXPECT_EQ(Application::platform(), Platform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    // With no rate set, the result depends on the platform: 30 on Android, and 60 once the
    // platform becomes LinuxEditor.
    EXPECT_EQ(Application::EffectiveFrameRate(), 30.0);
    Application::set_platform(Platform::LinuxEditor);
    EXPECT_TRUE(Application::isEditor());
    EXPECT_EQ(Application::EffectiveFrameRate(), 60.0);
    EXPECT_EQ(static_cast<int>(Application::internetReachability()), 2);
    Application::set_internetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(static_cast<int>(Application::internetReachability()), 0);

    std::vector<std::string> handled;
    // The handler is called in addition to the engine's own record, so both lists end up with the
    // same addresses in the same order.
    Application::SetOpenURLHandler([&](const std::string& url) { handled.push_back(url); });
    Application::OpenURL("https://example.com/a");
    Application::OpenURL("https://example.com/b");
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/b");
    EXPECT_EQ(Application::openedURLs().size(), 2u);
    EXPECT_EQ(handled, Application::openedURLs());

    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // A zero width is refused and reported through the return value.
    EXPECT_FALSE(Screen::SetResolution(0, 100));
    EXPECT_TRUE(Screen::SetResolution(1080, 2340));
    // The safe area is the whole screen and follows the resolution just set.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));

    Shader::SetGlobalFloat("SceneScale", 1.5f);
    Shader::SetGlobalColor("_Tint", Color::red());
    EXPECT_EQ(Shader::GetGlobalFloat("SceneScale"), 1.5f);
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color::red());
    EXPECT_EQ(Shader::GetGlobalFloat("unset"), 0.0f);

    // Resetting in mid-test shows that the platform, resolution, shader globals and opened
    // addresses all return to their starting state.
    Engine::Reset();
    EXPECT_EQ(Application::platform(), Platform::Android);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_FALSE(Shader::HasGlobal("SceneScale"));
    EXPECT_TRUE(Application::openedURLs().empty());
}

TEST_F(EngineServicesTest, QuaternionEulerRoundTrip) {
    const Vector3 angles[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 200, 300}};
    for (const auto& a : angles) {
        Quaternion q = Quaternion::Euler(a);
        // Compares the rotations, not the angles, because different triples can describe the same
        // turn: (80, 200, 300) need not come back as the same three numbers.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.1f) << a.x << "," << a.y << "," << a.z;
    }
    // A quarter turn about y carries +z onto +x.
    Vector3 v = Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 1);
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
}

}  // namespace
}  // namespace engine
