/*
 * Runs the engine frame by frame and carries out object destruction. Step, StepRealClock and Run
 * differ in where the frame time comes from and how it is capped; all go through RunFrame and
 * refuse to start one inside another. A single EngineState holds the behaviour list, the destroy
 * queue and the hooks, and callbacks may add to these during a frame because the loops walk copies
 * or a fixed count. Queued destruction is carried out near the end of the frame, where DestroyNow
 * picks the path by the object's type.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScreenFrame.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Slack for rounding: sums of 0.02 can land a hair above the frame time, and without it a due
// fixed step or destruction would slip to the next frame.
constexpr double kFixedEpsilon = 1e-9;
constexpr int kMaxDestroyRounds = 64;

struct Hook {
    int id;
    std::function<void()> fn;
};

struct PendingDestroy {
    std::shared_ptr<Object> object;
    double due;  // scaled frame time
};

struct EngineState {
    std::vector<std::shared_ptr<Behaviour>> behaviours;  // in the order they were added
    std::vector<PendingDestroy> destroyQueue;
    std::map<FrameStage, std::vector<Hook>> hooks;
    int nextHookId = 1;
    bool inFrame = false;
    bool quitDispatched = false;
    std::vector<std::function<void()>> resetListeners;  // kept across resets
};
EngineState& S() {
    static EngineState* state = new EngineState;  // never freed: outlives every static user
    return *state;
}

// RunHooks asks this before each call, so a hook removed by an earlier one in the same pass does
// not run. Both callers pass a stage already in the map, so operator[] adds no entry while
// HasFrameHook iterates over it.
bool HookRegistered(FrameStage stage, int id) {
    const auto& list = S().hooks[stage];
    return std::any_of(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
}

void RunHooks(FrameStage stage) {
    auto it = S().hooks.find(stage);
    if (it == S().hooks.end() || it->second.empty()) return;
    auto hooks = it->second;  // a hook may add or remove hooks
    for (const auto& hook : hooks)
        if (HookRegistered(stage, hook.id)) GuardedCall("frame hook", hook.fn);
}

// Called only at the end of a frame. Erasing earlier would shift the indexes ForFrameBehaviours
// walks and make it skip behaviours.
void CompactBehaviours() {
    auto& list = S().behaviours;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& b) { return b->IsDestroyed() || !b->gameObject(); }),
               list.end());
}
}  // namespace

void Engine::Register(const std::shared_ptr<Behaviour>& behaviour) { S().behaviours.push_back(behaviour); }

size_t Engine::BehaviourCount() {
    // Destroyed behaviours stay in the list until CompactBehaviours runs, so they are filtered out
    // here.
    size_t n = 0;
    for (const auto& b : S().behaviours)
        if (!b->IsDestroyed() && b->gameObject()) ++n;
    return n;
}

bool Engine::IsInFrame() { return S().inFrame; }

void Engine::AddResetListener(std::function<void()> fn) {
    if (fn) S().resetListeners.push_back(std::move(fn));
}

int Engine::AddFrameHook(FrameStage stage, std::function<void()> fn) {
    // Real ids start at 1, so 0 never names an installed hook.
    if (!fn) return 0;
    int id = S().nextHookId++;
    S().hooks[stage].push_back({id, std::move(fn)});
    return id;
}

bool Engine::HasFrameHook(int id) {
    for (const auto& [stage, list] : S().hooks)
        if (HookRegistered(stage, id)) return true;
    return false;
}

void Engine::RemoveFrameHook(int id) {
    for (auto& [stage, list] : S().hooks)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }), list.end());
}

void Engine::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    auto list = S().behaviours;  // callbacks may add behaviours
    // Tested just before each call, so a behaviour destroyed or deactivated by an earlier callback
    // is passed over.
    for (const auto& b : list)
        if (b->isAwake() && !b->IsDestroyed() && b->gameObject() && b->gameObject()->activeInHierarchy()) fn(*b);
}

void Engine::DispatchQuit() {
    if (S().quitDispatched) return;
    // Set before the callbacks, so a dispatch made from inside OnApplicationQuit returns at once.
    S().quitDispatched = true;
    ForEachBehaviour([](Behaviour& b) { GuardedCall("OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

namespace {
template <class Pass>
void ForFrameBehaviours(size_t count, Pass&& pass) {
    auto& list = S().behaviours;
    // By index over the frame's first `count`: behaviours added during the frame wait for the next.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // Points at the object, not into the vector: a pass may add behaviours and reallocate the
        // list, which moves its entries but not the objects.
        Behaviour* b = list[i].get();
        pass(*b);
    }
}
}  // namespace

void Engine::RunFrame(double unscaledDt, double cap) {
    EngineState& s = S();
    s.inFrame = true;
    Time::BeginFrame(unscaledDt, cap);
    Input::BeginFrame();
    Debug::DispatchPending();
    AsyncOperation::AdvanceAll();
    RunHooks(FrameStage::BeginFrame);

    // Counted after the BeginFrame hooks, so behaviours those hooks add still take part in this
    // frame.
    const size_t count = s.behaviours.size();
    auto startPass = [](Behaviour& b) {
        if (!b.started_ && b.awoken_ && b.CanRun()) b.CallStartOnce();
    };
    ForFrameBehaviours(count, startPass);

    // With fixedTime 0.04, a step of 0.02 and frame time 0.07, one step runs (0.06) and the next
    // (0.08) must wait; the remaining 0.01 counts towards later frames.
    while (Time::fixedTime() + Time::fixedDeltaTime() <= Time::frameTime() + kFixedEpsilon) {
        Time::BeginFixedStep();
        ForFrameBehaviours(count, [](Behaviour& b) {
            if (b.started_ && b.CanRun()) GuardedCall("FixedUpdate", [&] { b.FixedUpdate(); });
        });
        RunHooks(FrameStage::FixedUpdate);
        RoutineScheduler::RunStage(RoutineStage::FixedStep);
        Time::EndFixedStep();
    }

    // Behaviours that became runnable during the fixed steps start here, in time for this frame's
    // Update.
    ForFrameBehaviours(count, startPass);
    ForFrameBehaviours(count, [](Behaviour& b) {
        if (b.started_ && b.CanRun()) GuardedCall("Update", [&] { b.Update(); });
    });
    RunHooks(FrameStage::Update);
    RoutineScheduler::RunStage(RoutineStage::Frame);

    ForFrameBehaviours(count, [](Behaviour& b) {
        if (b.started_ && b.CanRun()) GuardedCall("LateUpdate", [&] { b.LateUpdate(); });
    });
    RunHooks(FrameStage::LateUpdate);
    ScreenFrame::Draw();
    RoutineScheduler::RunStage(RoutineStage::EndOfFrame);
    RunHooks(FrameStage::EndOfFrame);

    // Compaction comes last so that behaviours destroyed by the queue or during the load leave the
    // list in the same frame.
    ProcessDestroyQueue();
    SceneManager::RunPendingLoad();
    CompactBehaviours();
    s.inFrame = false;
    if (Application::isQuitRequested()) DispatchQuit();
}

void Engine::ProcessDestroyQueue() {
    auto& queue = S().destroyQueue;
    // OnDestroy may queue more; those due now go in the same frame, within a bound.
    for (int round = 0; round < kMaxDestroyRounds && !queue.empty(); ++round) {
        const double now = Time::frameTime();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : queue) (entry.due <= now + kFixedEpsilon ? due : later).push_back(std::move(entry));
        // Replaced before any OnDestroy runs, so whatever those callbacks queue lands in the new
        // queue and is looked at in the next round. At frame time 5.0, an entry due at 5.0 goes
        // now and one due at 5.5 is kept.
        queue = std::move(later);
        if (due.empty()) break;
        for (const auto& entry : due) DestroyNow(entry.object);
    }
}

void Engine::Step(double dt) {
    if (S().inFrame) {
        Debug::LogError("Engine::Step called inside a frame; ignored");
        return;
    }
    // Written as a negated test so that NaN becomes 0 too, not just negative values.
    if (!(dt >= 0)) dt = 0;
    // The infinite cap lets a scripted step advance by its full dt, where the real-clock paths
    // limit a long stall.
    RunFrame(dt, std::numeric_limits<double>::infinity());
}

void Engine::StepRealClock(double dt) {
    if (S().inFrame) {
        Debug::LogError("Engine::StepRealClock called inside a frame; ignored");
        return;
    }
    if (!(dt >= 0)) dt = 0;
    RunFrame(dt, Time::maximumDeltaTime());
}

void Engine::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

int64_t Engine::Run(int64_t maxFrames, double maxSeconds) {
    if (S().inFrame) {
        Debug::LogError("Engine::Run called inside a frame; ignored");
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    auto last = begin;
    int64_t frames = 0;
    while (!Application::isQuitRequested()) {
        if (maxFrames > 0 && frames >= maxFrames) break;
        const auto frameStart = Clock::now();
        if (maxSeconds > 0 && std::chrono::duration<double>(frameStart - begin).count() >= maxSeconds) break;
        // The first frame has no earlier start to measure from, so it is given the target length,
        // such as 1/60 s at 60 frames per second.
        double dt = frames == 0 ? 1.0 / Application::EffectiveFrameRate()
                                : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        RunFrame(dt, Time::maximumDeltaTime());
        ++frames;
        // Paced from the frame's start, not its end. At 50 frames per second a frame that took 5
        // ms sleeps about 15 more; one that overran has a deadline in the past and does not sleep.
        const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / Application::EffectiveFrameRate()));
        std::this_thread::sleep_until(next);
    }
    return frames;
}

void Engine::QueueDestroy(const std::shared_ptr<Object>& object, double delay) {
    // At frame time 2.0 a delay of 0.5 gives 2.5. A negative delay counts as 0.
    S().destroyQueue.push_back({object, Time::frameTime() + std::max(0.0, delay)});
}

void Engine::DestroyNow(const std::shared_ptr<Object>& object) {
    // Makes repeated requests harmless: an object queued twice is destroyed by the first entry and
    // ignored by the second.
    if (!object || object->IsDestroyed()) return;
    if (auto go = std::dynamic_pointer_cast<GameObject>(object)) {
        DestroyGameObject(go);
    } else if (auto component = std::dynamic_pointer_cast<Component>(object)) {
        DestroyComponent(component);
    } else {
        object->MarkDestroyed();
    }
}

namespace {
// Lists each parent before its children, which is the order the callbacks in DestroyGameObject
// follow.
void CollectSubtree(const std::shared_ptr<GameObject>& at, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(at);
    for (const auto& child : at->transform()->childObjects()) CollectSubtree(child, out);
}
}  // namespace

void Engine::DestroyGameObject(const std::shared_ptr<GameObject>& go) {
    if (go->IsDestroyed() || go->destroying_) return;
    std::vector<std::shared_ptr<GameObject>> nodes;
    CollectSubtree(go, nodes);
    // Marked on the whole subtree before any callback, so an OnDisable or OnDestroy that destroys
    // one of these nodes again hits the early return above.
    for (const auto& node : nodes) node->destroying_ = true;
    // OnDisable on the whole subtree, then OnDestroy on the whole subtree.
    for (const auto& node : nodes)
        for (const auto& b : node->GetComponents<Behaviour>()) {
            b->CallOnDisableIfNeeded();
            b->StopAllCoroutines();
        }
    for (const auto& node : nodes)
        for (const auto& b : node->GetComponents<Behaviour>()) b->CallOnDestroy();
    // Detached only after the callbacks, which can therefore still reach the parent.
    go->transform()->DetachFromParentOrScene();
    for (const auto& node : nodes) {
        for (const auto& c : node->components_) {
            if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) {
                b->StopAllCoroutines();  // OnDestroy may have started one elsewhere on the tree
                b->messageHandlers_.clear();
            }
            c->MarkDestroyed();
        }
        node->activeInHierarchy_ = false;
        node->MarkDestroyed();
    }
    // Destroyed parents let go of their children; references held elsewhere stay valid.
    for (const auto& node : nodes) node->transform_->children_.clear();
}

void Engine::DestroyComponent(const std::shared_ptr<Component>& component) {
    // Code such as CollectSubtree uses a GameObject's transform without a null check, so it must
    // live as long as its object.
    if (dynamic_cast<Transform*>(component.get())) {
        Debug::LogError("Destroying the Transform component is not permitted; destroy the GameObject instead");
        return;
    }
    GameObject* owner = component->gameObject();
    if (auto b = std::dynamic_pointer_cast<Behaviour>(component)) {
        b->CallOnDisableIfNeeded();
        b->StopAllCoroutines();
        b->CallOnDestroy();
        // Stops a second time, for routines that OnDestroy started.
        b->StopAllCoroutines();
        b->messageHandlers_.clear();
    }
    if (owner) {
        auto& list = owner->components_;
        list.erase(std::remove(list.begin(), list.end(), component), list.end());
    }
    // Cleared only now, as the callbacks above may still need the owner.
    component->gameObject_ = nullptr;
    component->MarkDestroyed();
}

void Engine::Reset() {
    if (S().inFrame) {
        Debug::LogError("Engine::Reset called inside a frame; ignored");
        return;
    }
    // Done first, so that lines logged by the OnDisable and OnDestroy calls below are delivered at
    // once even when Reset runs on a new thread.
    Debug::SetMainThread(std::this_thread::get_id());
    for (const auto& root : SceneManager::GetRootObjects()) DestroyNow(root);
    for (const auto& b : S().behaviours) DestroyNow(b);
    EngineState& s = S();
    s.behaviours.clear();
    s.destroyQueue.clear();
    // nextHookId keeps counting, so an id held from before the reset cannot match a newer hook.
    s.hooks.clear();
    s.quitDispatched = false;
    RoutineScheduler::Clear();
    AsyncOperation::ClearAll();
    SceneManager::Reset();
    PlayerPrefs::Reset();
    Time::Reset();
    Input::Reset();
    Screen::Reset();
    ScreenFrame::Reset();
    Shader::Reset();
    Application::Reset();
    auto listeners = s.resetListeners;  // a listener may add another
    for (const auto& listener : listeners) GuardedCall("reset listener", listener);
}

}  // namespace engine
