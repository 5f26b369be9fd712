#pragma once
// Scene objects named by path, as content CI names them: "LoginPanel/Window/Form/Submit" is the
// root object "LoginPanel" (among the scene's root objects) and the descendant below it at
// "Window/Form/Submit". Main thread only.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace marlin_cli {

class ObjectPath {
public:
    // The first live object at `path` (inactive ones included); null when none.
    static engine::GameObject* Find(std::string_view path);
    // The path of `object` from its root, the form Find takes.
    static std::string Of(const engine::GameObject& object);
};

}  // namespace marlin_cli
