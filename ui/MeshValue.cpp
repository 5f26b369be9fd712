/*
 * Converts meshes between engine objects and plain values. Read checks the shape, fills a new mesh
 * list by list, then checks the triangle indices against the vertices; Write produces the same
 * three members, so its output has the shape Read expects.
 */
#include "ui/MeshValue.h"

#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace {

// A missing key counts as success and leaves the list empty. A failed conversion puts the key
// before the inner message, as in "uv: ...".
template <class T>
bool ReadList(const engine::ValueObject& object, const char* key, std::vector<T>& out, std::string* why) {
    const engine::Value* list = object.Find(key);
    if (!list) return true;
    std::string inner;
    if (!engine::ContentValue<std::vector<T>>::From(*list, out, &inner)) return (*why = std::string(key) + ": " + inner, false);
    return true;
}

}  // namespace

bool MeshValue::Read(const engine::Value& value, std::shared_ptr<engine::Mesh>& out, std::string* why) {
    if (value.IsNull()) return (out = nullptr, true);
    if (!value.IsObject()) return (*why = "a mesh {\"vertices\", \"uv\", \"triangles\"} or null expected", false);
    for (const auto& [key, member] : value.AsObject())
        if (key != "vertices" && key != "uv" && key != "triangles") return (*why = "unknown mesh member '" + key + "'", false);
    // Filled apart from out, so a failure halfway cannot leave the caller a partial mesh.
    auto mesh = std::make_shared<engine::Mesh>();
    const auto& object = value.AsObject();
    if (!ReadList(object, "vertices", mesh->vertices, why) || !ReadList(object, "uv", mesh->uv, why) ||
        !ReadList(object, "triangles", mesh->triangles, why))
        return false;
    // Runs after all lists are read: with 4 vertices, 3 passes and 4 fails.
    for (int index : mesh->triangles)
        if (index < 0 || static_cast<size_t>(index) >= mesh->vertices.size())
            return (*why = "triangle index " + std::to_string(index) + " names no vertex", false);
    out = std::move(mesh);
    return true;
}

engine::Value MeshValue::Write(const std::shared_ptr<engine::Mesh>& mesh) {
    // Gives a null value, which Read turns back into no mesh.
    if (!mesh) return engine::Value();
    engine::ValueObject object;
    object.Set("vertices", engine::ContentValue<std::vector<engine::Vector3>>::To(mesh->vertices));
    object.Set("uv", engine::ContentValue<std::vector<engine::Vector2>>::To(mesh->uv));
    object.Set("triangles", engine::ContentValue<std::vector<int>>::To(mesh->triangles));
    return engine::Value(std::move(object));
}
