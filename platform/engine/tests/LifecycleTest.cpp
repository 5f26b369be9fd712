/*
 * Pins down when and in what order the engine calls behaviours back. Recorders append each call to
 * one shared event list; a test changes objects or steps the engine, then takes the list and
 * compares it with the exact sequence expected. Within a frame, pending Start calls come first,
 * then due fixed steps, Update and LateUpdate, then queued destruction and at last a requested
 * scene load. Fixed steps fall due every 0.02 s of scaled time, so the step lengths chosen in each
 * test decide whether FixedUpdate appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/tests/EngineTestSupport.h"

namespace engine {
namespace {

// Global so that recorders on different objects write into one sequence. It outlives the single
// test, which is why the fixture clears it.
std::vector<std::string> g_events;

// Records every lifecycle call as "<object>:<Event>".
class Recorder : public Behaviour {
public:
    // Lets a test act from inside the Update pass; left empty, it is skipped.
    std::function<void(Recorder&)> onUpdate;

protected:
    void Log(const char* what) { g_events.push_back(objectName() + ":" + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        // Logged before the callback runs, so the events it causes come after this one, and a
        // callback that throws still leaves its Update on record.
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Log(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Log("Quit"); }
};

class LifecycleTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so anything recorded while the engine resets is dropped
        // as well.
        g_events.clear();
    }
    // Hands over the events and leaves the list empty, so each comparison covers just what
    // happened since the last call. Tests also call it to discard set-up events.
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, OrderAcrossFrames) {
    auto a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent; Start waits for the next frame.
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable"}));

    struct Case {
        double dt;
        Events expected;
    };
    // The rows share one running clock and depend on their order: the totals are 0.02, 0.03 and
    // 0.08 s. At 0.03 the next fixed step, due at 0.04, is still ahead.
    const Case frames[] = {
        {0.02, {"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},
        {0.01, {"a:Update", "a:LateUpdate"}},  // not enough time for a fixed step
        {0.05, {"a:FixedUpdate", "a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},  // 0.08 s: steps 2-4
    };
    for (const auto& f : frames) {
        Engine::Step(f.dt);
        EXPECT_EQ(Take(), f.expected) << "frame " << Time::frameCount();
    }
    // Outside a frame this just queues the object: nothing is called yet, and it still gets the
    // next frame's Update and LateUpdate before it goes. The clock reaches 0.09, short of the step
    // at 0.10.
    Object::Destroy(a);
    EXPECT_TRUE(Take().empty());
    Engine::Step(0.01);
    EXPECT_EQ(Take(), (Events{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, AddedDuringFrameStartsNextFrame) {
    auto a = GameObject::Create("a");
    auto r = a->AddComponent<Recorder>();
    r->onUpdate = [](Recorder& self) {
        // Limits the creation to the first frame; otherwise every Update would add another "b".
        if (Time::frameCount() == 1) {
            auto b = GameObject::Create("b");
            b->AddComponent<Recorder>();
        }
        (void)self;
    };
    Take();
    Engine::Step(0.01);
    // The new object wakes at once, in the middle of the Update pass, but gets neither Update nor
    // LateUpdate in that frame.
    EXPECT_EQ(Take(), (Events{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
    Engine::Step(0.01);
    // 0.02 s in all: the first fixed step, b included.
    EXPECT_EQ(Take(), (Events{"b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
                              "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationAndEnabling) {
    auto parent = GameObject::Create("p");
    // The parent is switched off before the child joins it, so the child is itself active but not
    // active in the hierarchy, and its Awake is held back.
    parent->SetActive(false);
    auto child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    auto r = child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "no Awake on an inactive object";
    EXPECT_FALSE(child->activeInHierarchy());

    // The held-back Awake runs as soon as the whole chain is active, with no frame needed.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"c:Awake", "c:OnEnable"}));
    // Disabled before its first frame, the behaviour keeps its Start pending; it runs in the last
    // step below, after the behaviour is enabled again.
    r->set_enabled(false);
    EXPECT_EQ(Take(), (Events{"c:OnDisable"}));
    Engine::Step(0.01);
    EXPECT_TRUE(Take().empty()) << "a disabled behaviour neither starts nor updates";
    r->set_enabled(true);
    // Each switch takes effect at once: the parent's change reaches the child's enabled behaviour
    // as OnDisable, then OnEnable.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"c:OnEnable", "c:OnDisable", "c:OnEnable"})) << "Awake runs once";
    // The frame spent disabled still counted towards the clock, so this one reaches 0.02 s and a
    // fixed step is due.
    Engine::Step(0.01);
    EXPECT_EQ(Take(), (Events{"c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyMarksSubtreeAtEndOfFrameAndReferencesStaySafe) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    // Added before the root's recorder, so the child comes first in every pass although it is
    // lower in the tree. The pointer is kept to inspect the behaviour after its destruction.
    std::shared_ptr<Recorder> childBehaviour = child->AddComponent<Recorder>();
    root->AddComponent<Recorder>();
    Engine::Step(0.01);
    Take();

    Object::Destroy(root);
    Object::Destroy(root);  // twice is harmless
    // Destroy only marks: the object counts as alive, with the pending flag set, until the end of
    // the next frame.
    EXPECT_TRUE(IsAlive(root));
    EXPECT_TRUE(root->IsPendingDestroy());
    // The callbacks go through the subtree in two rounds: both OnDisable calls come before the
    // first OnDestroy.
    Engine::Step(0.01);
    // Passes visit behaviours in the order they were added; destruction goes parent first.
    EXPECT_EQ(Take(), (Events{"child:FixedUpdate", "root:FixedUpdate", "child:Update", "root:Update", "child:LateUpdate",
                              "root:LateUpdate", "root:OnDisable", "child:OnDisable", "root:OnDestroy",
                              "child:OnDestroy"}));
    // The shared pointers still keep the memory, so being alive is a matter of engine state, not
    // of the pointer being null.
    EXPECT_FALSE(IsAlive(root));
    EXPECT_FALSE(IsAlive(child));
    EXPECT_FALSE(IsAlive(childBehaviour));
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_TRUE(SceneManager::GetRootObjects().empty());
    EXPECT_EQ(Engine::BehaviourCount(), 0u);

    root.reset();
    // The child object is still referenced; its behaviour still reaches it.
    EXPECT_EQ(childBehaviour->gameObject(), child.get());
    // Releases the last reference to the child. The behaviour does not own its object, so its link
    // now reads null instead of dangling, and starting a coroutine on it yields null too.
    child.reset();
    EXPECT_EQ(childBehaviour->gameObject(), nullptr);
    EXPECT_EQ(childBehaviour->transform(), nullptr);
    EXPECT_EQ(childBehaviour->StartCoroutine(Routine{}), nullptr);
    Engine::Step(0.01);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyImmediateComponentAndDelay) {
    auto go = GameObject::Create("go");
    auto r = go->AddComponent<Recorder>();
    Take();
    // Both callbacks run before this returns, without a frame, and the owning object stays alive.
    Object::DestroyImmediate(r);
    EXPECT_EQ(Take(), (Events{"go:OnDisable", "go:OnDestroy"}));
    EXPECT_FALSE(IsAlive(r));
    EXPECT_TRUE(IsAlive(go));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);

    // A Transform cannot be removed from its object: the request logs an error and the object
    // lives on. transform() gives a plain pointer, hence the shared one made from it for Destroy.
    Object::Destroy(go->transform()->shared_from_this());
    EXPECT_EQ(CountLogs(LogType::Error, "Transform"), 1);

    // Four steps bring the clock to 0.04 s, short of the delay; the fifth reaches 0.05 and the
    // object goes at the end of that frame.
    Object::Destroy(go, 0.05);
    Engine::StepFrames(4, 0.01);
    EXPECT_TRUE(IsAlive(go));
    Engine::Step(0.01);
    EXPECT_FALSE(IsAlive(go));
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentRoots) {
    int built = 0;
    // The builder runs when the scene is loaded, not when it is registered, and the counter shows
    // how often.
    SceneManager::RegisterScene("Battle", [&] {
        ++built;
        GameObject::Create("enemy")->AddComponent<Recorder>();
    });
    auto keep = GameObject::Create("keep");
    keep->AddComponent<Recorder>();
    // Marks the root to survive scene loads; the otherwise identical "gone" is left unmarked for
    // contrast.
    SceneManager::DontDestroyOnLoad(keep);
    auto gone = GameObject::Create("gone");
    gone->AddComponent<Recorder>();
    Take();

    // Asked for inside a frame: happens after that frame's destruction queue.
    auto r = keep->GetComponent<Recorder>();
    r->onUpdate = [](Recorder&) {
        if (Time::frameCount() == 1) SceneManager::LoadScene("Battle");
    };
    Engine::Step(0.01);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(IsAlive(keep));
    EXPECT_FALSE(IsAlive(gone));
    EXPECT_NE(GameObject::Find("enemy"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Battle");
    // The first scene registered gets index 0.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    auto events = Take();
    // Checks that both events are present without fixing their order.
    EXPECT_NE(std::find(events.begin(), events.end(), "gone:OnDestroy"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "enemy:Awake"), events.end());

    SceneManager::LoadScene("Unknown");  // outside a frame: at once, empty, with a warning
    // The scene's own objects go at once, while the persistent root outlives this second load too.
    EXPECT_EQ(GameObject::Find("enemy"), nullptr);
    EXPECT_TRUE(IsAlive(keep));
    EXPECT_EQ(CountLogs(LogType::Warning, "Unknown"), 1);
}

TEST_F(LifecycleTest, ApplicationNotices) {
    auto go = GameObject::Create("go");
    go->AddComponent<Recorder>();
    auto off = GameObject::Create("off");
    off->AddComponent<Recorder>();
    // Deactivated before the notices are sent; the resulting OnDisable is discarded by the next
    // line.
    off->SetActive(false);
    Take();
    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no notice
    // The application starts focused, so losing and regaining focus are both real changes and give
    // one notice each.
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_EQ(Take(), (Events{"go:Pause(true)", "go:Focus(false)", "go:Focus(true)"})) << "inactive objects hear nothing";
    // Quit is a request: the frame it is made in still finishes its LateUpdate pass before the
    // quit notice goes out.
    go->GetComponent<Recorder>()->onUpdate = [](Recorder&) { Application::Quit(); };
    Engine::Step(0.01);
    EXPECT_EQ(Take(), (Events{"go:Start", "go:Update", "go:LateUpdate", "go:Quit"}));
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(Engine::Run(100, 5.0), 0) << "Run returns at once after Quit";
}

TEST_F(LifecycleTest, FrameHooksRunAfterTheirPass) {
    auto go = GameObject::Create("go");
    go->AddComponent<Recorder>();
    Take();
    const FrameStage stages[] = {FrameStage::BeginFrame, FrameStage::FixedUpdate, FrameStage::Update,
                                 FrameStage::LateUpdate, FrameStage::EndOfFrame};
    // Matches stages by position; the two arrays must stay in the same order.
    const char* names[] = {"hook:Begin", "hook:Fixed", "hook:Update", "hook:Late", "hook:End"};
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(Engine::AddFrameHook(stages[i], [name = names[i]] { g_events.push_back(name); }));
    // Exactly one fixed step falls due, so the fixed hook appears once, after the behaviours' own
    // FixedUpdate.
    Engine::Step(0.02);
    EXPECT_EQ(Take(), (Events{"hook:Begin", "go:Start", "go:FixedUpdate", "hook:Fixed", "go:Update", "hook:Update",
                              "go:LateUpdate", "hook:Late", "hook:End"}));
    // With every hook removed, just the behaviour's calls remain; at 0.03 s no fixed step is due
    // either.
    for (int id : ids) Engine::RemoveFrameHook(id);
    Engine::Step(0.01);
    EXPECT_EQ(Take(), (Events{"go:Update", "go:LateUpdate"}));
}

TEST_F(LifecycleTest, TimeFollowsTheVirtualClock) {
    Time::set_timeScale(0.5);
    double fixedSeen = -1;
    double fixedDelta = -1;
    // Runs at each fixed step and overwrites the values, so they end up holding the last step's.
    // Inside a fixed step the clock reads the step's own time and length, not the frame's.
    Engine::AddFrameHook(FrameStage::FixedUpdate, [&] {
        fixedSeen = Time::time();
        fixedDelta = Time::deltaTime();
    });
    // Half speed turns 0.1 s into 0.05 s of game time, which leaves room for fixed steps at 0.02
    // and 0.04. Unscaled and real time still advance by the full 0.1.
    Engine::Step(0.1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.1);
    EXPECT_DOUBLE_EQ(Time::time(), 0.05);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.05);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.1);
    EXPECT_NEAR(Time::fixedTime(), 0.04, 1e-12);
    EXPECT_NEAR(fixedSeen, 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(fixedDelta, 0.02);
    // A negative scale is raised to 0, so game time can stop but not run backwards.
    Time::set_timeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(LifecycleTest, HierarchyAndLookups) {
    auto root = GameObject::Create("Canvas");
    auto panel = GameObject::Create("Panel");
    auto button = GameObject::Create("Button");
    panel->transform()->SetParent(root->transform());
    button->transform()->SetParent(panel->transform());
    button->AddComponent<Recorder>();
    // The path is relative and starts at a child, leaving out the object's own name.
    // GameObject::Find takes a path from the root down, or a bare name at any depth.
    EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), button->GetComponent<Recorder>());
    // The upward search starts at the object itself, so the button finds its own transform and not
    // its parent's.
    EXPECT_EQ(button->GetComponentInParent<Transform>().get(), button->transform());
    // Making the root a child of its own descendant would close a loop, so the call returns false,
    // logs an error and leaves the tree as it was.
    EXPECT_FALSE(root->transform()->SetParent(button->transform())) << "no cycles";
    EXPECT_EQ(CountLogs(LogType::Error, "descendant"), 1);

    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects in the search, which otherwise skips the button under
    // its inactive panel.
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->transform()->Find("Panel/Button"), button->transform()) << "Transform.Find sees inactive";

    root->transform()->set_localPosition({10, 0, 0});
    root->transform()->set_localScale({2, 2, 2});
    panel->transform()->set_localPosition({1, 0, 0});
    EXPECT_NEAR(panel->transform()->position().x, 12, 1e-5);
    // Passing true keeps the world placement: with no parent left, the local values take over what
    // it supplied, so the position stays 10 + 2 * 1 = 12 and the local scale becomes 2.
    panel->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(panel->transform()->position().x, 12, 1e-5);
    EXPECT_NEAR(panel->transform()->localScale().x, 2, 1e-5);
    // The detached panel now counts as a root beside the canvas, although it is inactive.
    EXPECT_EQ(SceneManager::GetRootObjects().size(), 2u);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndTheFrameGoesOn) {
    auto go = GameObject::Create("go");
    auto r = go->AddComponent<Recorder>();
    auto other = GameObject::Create("other");
    other->AddComponent<Recorder>();
    // This recorder was added first, so its exception comes before the other's Update.
    r->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Take();
    Engine::Step(0.01);
    EXPECT_EQ(CountLogs(LogType::Exception, "boom"), 1);
    auto events = Take();
    // The last event belongs to the other object's LateUpdate, so the exception ended neither the
    // Update pass nor the frame.
    EXPECT_EQ(events.back(), "other:LateUpdate");
}

}  // namespace
}  // namespace engine
