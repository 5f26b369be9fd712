/*
 * Walks the scene from its roots down and turns it into one JSON document. Capture starts the
 * walk, ObjectJson describes an object and calls itself for the children, and ComponentJson reads
 * field values through the component registry. The ordered JSON type keeps keys in the order they
 * are added, so that order shows in the written file.
 */
#include "tools/marlin/ObjectTreeDump.h"

#include <typeindex>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonValue.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "tools/marlin/ObjectPath.h"

namespace marlin_cli {

using Json = nlohmann::ordered_json;

Json ObjectTreeDump::Capture() {
    Json objects = Json::array();
    for (const auto& root : engine::SceneManager::GetRootObjects())
        if (engine::IsAlive(root)) objects.push_back(ObjectJson(*root));
    return {{"frame", engine::Time::frameCount()},
            {"screen", {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}}},
            {"objects", std::move(objects)}};
}

bool ObjectTreeDump::Write(const std::string& file, std::string* error) {
    std::string what;
    // A set error code means failure; the message joins its text with the detail the writer left
    // in `what`.
    if (auto ec = engine::AtomicFileWriter::WriteFile(file, Capture().dump(1) + "\n", &what)) {
        if (error) *error = ec.message() + " (" + what + ")";
        return false;
    }
    return true;
}

Json ObjectTreeDump::ObjectJson(const engine::GameObject& object) {
    Json out = {{"name", object.name()},
                {"path", ObjectPath::Of(object)},
                {"activeSelf", object.activeSelf()},
                {"activeInHierarchy", object.activeInHierarchy()}};
    // Objects without a RectTransform get no "rect" key at all, so readers must test for it.
    if (auto rect = object.GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->screenRect();
        out["rect"] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
    }
    Json components = Json::array();
    for (const auto& c : object.components())
        if (engine::IsAlive(c)) components.push_back(ComponentJson(*c));
    out["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : object.transform()->childObjects())
        if (engine::IsAlive(child)) children.push_back(ObjectJson(*child));
    out["children"] = std::move(children);
    return out;
}

Json ObjectTreeDump::ComponentJson(const engine::Component& component) {
    // typeid on a reference yields the object's actual class, not Component, so the registry is
    // asked for the derived type. An unregistered type still appears, under its own TypeName and
    // with empty fields.
    const auto* info = engine::ComponentRegistry::Find(std::type_index(typeid(component)));
    Json out = {{"type", info ? info->name : std::string(component.TypeName())}};
    if (const auto* behaviour = dynamic_cast<const engine::Behaviour*>(&component))
        out["enabled"] = behaviour->enabled();
    // Starts as an object so that a component with nothing readable is written as {} and not as
    // null.
    Json fields = Json::object();
    if (info) {
        for (const auto& [name, field] : info->fields)
            if (field.get) fields[name] = engine::JsonValue::ToJson(field.get(component));
    }
    out["fields"] = std::move(fields);
    return out;
}

}  // namespace marlin_cli
