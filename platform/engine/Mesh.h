#pragma once
// A triangle mesh: vertex positions, texture coordinates, colours and triangle indices.
// Plain data held as an engine asset. Main thread only.

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Mesh : public Object {
public:
    Mesh() : Object("Mesh") {}
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    void Clear() {
        vertices.clear();
        uv.clear();
        colors.clear();
        triangles.clear();
    }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    const char* TypeName() const override { return "Mesh"; }
};

}  // namespace engine
