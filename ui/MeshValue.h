#pragma once
// A mesh as a plain value, the form a prefab gives a MeshImage's meshes in:
// {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [i, ...]}, or null for none.
// Every index must name a vertex. Main thread only (a mesh is an engine asset).

#include <memory>
#include <string>

#include "platform/engine/ContentValue.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Value.h"

class MeshValue {
public:
    // False, with what was expected in *why, when the value is not such an object; `out` is
    // left alone then.
    static bool Read(const engine::Value& value, std::shared_ptr<engine::Mesh>& out, std::string* why);
    static engine::Value Write(const std::shared_ptr<engine::Mesh>& mesh);
};

namespace engine {
template <>
struct ContentValue<std::shared_ptr<Mesh>> {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return "Mesh"; }
    static bool From(const Value& v, std::shared_ptr<Mesh>& out, std::string* why) { return MeshValue::Read(v, out, why); }
    static Value To(const std::shared_ptr<Mesh>& mesh) { return MeshValue::Write(mesh); }
};
}  // namespace engine
