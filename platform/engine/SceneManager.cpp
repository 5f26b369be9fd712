/*
 * Keeps one shared state with the root objects, the scene registry, the active scene, the
 * listeners and a single pending load. LoadScene only writes the pending name; RunPendingLoad
 * takes it out and passes it to LoadNow, at once outside a frame and otherwise when the pending
 * load is next run. LoadNow then goes in a fixed order: old roots destroyed, active scene
 * switched, builder run, listeners told. AddRoot and RemoveRoot keep the root list that this walk
 * reads.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <optional>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace {
struct RegisteredScene {
    std::string name;
    SceneManager::Builder builder;
};

struct SceneState {
    std::vector<std::shared_ptr<GameObject>> roots;  // creation order; persistent ones too
    std::vector<RegisteredScene> registry;           // index = build index
    Scene active;
    // One slot, not a queue: a second request before the load runs replaces the first.
    std::optional<std::string> pendingLoad;
    std::vector<std::pair<int, SceneManager::LoadedListener>> listeners;
    int nextListenerId = 1;
};
SceneState& S() {
    static SceneState* state = new SceneState;  // never freed: outlives every static user
    return *state;
}

// Exact name match. The pointer aims into the registry vector, so it holds only until a scene is
// added or the registry is cleared; on a miss *index is left as it was.
const RegisteredScene* FindScene(std::string_view name, int* index) {
    auto& reg = S().registry;
    for (size_t i = 0; i < reg.size(); ++i) {
        if (reg[i].name == name) {
            if (index) *index = static_cast<int>(i);
            return &reg[i];
        }
    }
    return nullptr;
}

// A scene load may be asked for from inside a builder; bound the chain.
constexpr int kMaxChainedLoads = 8;
}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
    for (auto& scene : S().registry) {
        if (scene.name == name) {
            // Replacing in place keeps the build index: registering A, B, then A again leaves A at
            // 0 and B at 1.
            scene.builder = std::move(builder);
            return;
        }
    }
    S().registry.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsSceneRegistered(std::string_view name) { return FindScene(name, nullptr) != nullptr; }

Scene SceneManager::GetActiveScene() { return S().active; }

namespace {
void LoadNow(const std::string& name) {
    int index = -1;
    const RegisteredScene* scene = FindScene(name, &index);
    if (!scene) Debug::LogWarning("Scene '" + name + "' is not registered; loading it empty");
    // Copied, because a builder that registers scenes can reallocate the registry and leave the
    // scene pointer dangling.
    SceneManager::Builder builder = scene ? scene->builder : SceneManager::Builder{};
    // GetRootObjects returns a copy, so roots can leave the list during the walk.
    for (const auto& root : SceneManager::GetRootObjects())
        if (!root->isPersistent()) Object::DestroyImmediate(root);
    // Set before the builder runs, so GetActiveScene inside it already gives the new scene. An
    // unregistered name keeps index -1.
    S().active = Scene{name, index};
    if (builder) GuardedCall("scene builder '" + name + "'", builder);
    // A copy lets listeners add or remove entries while being called; one removed during this loop
    // is still called for this load.
    auto listeners = S().listeners;
    Scene loaded = S().active;
    for (const auto& entry : listeners) {
        const auto& listener = entry.second;
        GuardedCall("sceneLoaded", [&] { listener(loaded); });
    }
}
}  // namespace

void SceneManager::LoadScene(std::string_view name) {
    if (Engine::IsInFrame()) {
        S().pendingLoad = std::string(name);
        return;
    }
    S().pendingLoad = std::string(name);
    RunPendingLoad();
}

void SceneManager::RunPendingLoad() {
    for (int i = 0; i < kMaxChainedLoads && S().pendingLoad; ++i) {
        std::string name = std::move(*S().pendingLoad);
        // Emptied before loading, so that a name requested during LoadNow stays pending for the
        // next pass. After eight passes a name still pending is dropped with an error.
        S().pendingLoad.reset();
        LoadNow(name);
    }
    if (S().pendingLoad) {
        Debug::LogError("SceneManager: too many chained scene loads; '" + *S().pendingLoad + "' dropped");
        S().pendingLoad.reset();
    }
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.IsDestroyed()) {
        Debug::LogWarning("DontDestroyOnLoad: '" + object.name() + "' is destroyed");
        return;
    }
    GameObject* root = object.transform()->root()->gameObject();
    if (root) root->persistent_ = true;
}

void SceneManager::DontDestroyOnLoad(const std::shared_ptr<GameObject>& object) {
    if (object) DontDestroyOnLoad(*object);
}

std::vector<std::shared_ptr<GameObject>> SceneManager::GetRootObjects() { return S().roots; }

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    // Ids start at 1, and Reset does not rewind the counter, so an id from before a reset cannot
    // remove a later listener.
    int id = S().nextListenerId++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    auto& list = S().listeners;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l.first == id; }), list.end());
}

void SceneManager::AddRoot(std::shared_ptr<GameObject> root) { S().roots.push_back(std::move(root)); }

void SceneManager::RemoveRoot(const GameObject* root) {
    auto& roots = S().roots;
    roots.erase(std::remove_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; }), roots.end());
}

const std::vector<std::shared_ptr<GameObject>>& SceneManager::Roots() { return S().roots; }

void SceneManager::Reset() {
    SceneState& s = S();
    s.roots.clear();
    s.registry.clear();
    s.active = Scene{};
    s.pendingLoad.reset();
    s.listeners.clear();
}

}  // namespace engine
