#pragma once
// Scenes are names with an optional builder that creates their objects. Loading a scene
// destroys every root object not marked DontDestroyOnLoad, then runs the builder. Called
// inside a frame, the load happens at the end of that frame (after the destruction queue);
// outside a frame it happens at once. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool operator==(const Scene&) const = default;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    using LoadedListener = std::function<void(const Scene&)>;

    // Registers (or replaces) the builder of a scene name; its build index is the order of
    // first registration.
    static void RegisterScene(std::string name, Builder builder);
    // An unregistered name loads as an empty scene (with a warning).
    static void LoadScene(std::string_view name);
    static Scene GetActiveScene();
    static bool IsSceneRegistered(std::string_view name);

    // Marks a root object to survive scene loads (for a child, its root is marked).
    static void DontDestroyOnLoad(GameObject& object);
    static void DontDestroyOnLoad(const std::shared_ptr<GameObject>& object);

    // Root objects of the loaded scene and the persistent ones, in creation order.
    static std::vector<std::shared_ptr<GameObject>> GetRootObjects();

    static int AddSceneLoadedListener(LoadedListener listener);
    static void RemoveSceneLoadedListener(int id);

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    static void AddRoot(std::shared_ptr<GameObject> root);
    static void RemoveRoot(const GameObject* root);
    static const std::vector<std::shared_ptr<GameObject>>& Roots();
    static void RunPendingLoad();
    static void Reset();
};

}  // namespace engine
