/*
 * Translates between scene objects and slash-separated paths. Find matches the first name against
 * the scene's roots and gives the remainder to Transform::Find, while Of climbs the parents and
 * joins their names. Names need not be unique, so a path from Of can lead Find to an earlier
 * object with the same path.
 */
#include "tools/marlin/ObjectPath.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace marlin_cli {

engine::GameObject* ObjectPath::Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Without a slash the root name is the whole path and the rest is empty.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (rootName.empty()) return nullptr;
    for (const auto& root : engine::SceneManager::GetRootObjects()) {
        if (!engine::IsAlive(root) || root->name() != rootName) continue;
        if (rest.empty()) return root.get();
        // Roots may share a name; the first that holds the rest of the path wins.
        if (engine::Transform* found = root->transform()->Find(rest); found && engine::IsAlive(found->gameObject()))
            return found->gameObject();
    }
    return nullptr;
}

std::string ObjectPath::Of(const engine::GameObject& object) {
    std::string path = object.name();
    for (engine::Transform* t = object.transform()->parent(); t && t->gameObject(); t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace marlin_cli
