#include "platform/engine/RenderComponentTypes.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Projector.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"

namespace engine {

namespace {

bool ReadVector3(const Value& v, Vector3& out) {
    const auto& a = v.AsArray();
    if (!v.IsArray() || a.size() != 3) return false;
    for (const auto& c : a)
        if (!c.IsNumber()) return false;
    out = {static_cast<float>(a[0].AsDouble()), static_cast<float>(a[1].AsDouble()), static_cast<float>(a[2].AsDouble())};
    return true;
}

Value WriteVector3(Vector3 v) { return Value(ValueArray{Value(v.x), Value(v.y), Value(v.z)}); }

// {"center": [x, y, z], "size": [x, y, z]}; a missing centre is the origin, sizes are not negative.
bool ReadBounds(const Value& v, Bounds& out) {
    if (!v.IsObject()) return false;
    Vector3 center, size;
    if (!v["center"].IsNull() && !ReadVector3(v["center"], center)) return false;
    if (!ReadVector3(v["size"], size) || size.x < 0 || size.y < 0 || size.z < 0) return false;
    out = Bounds(center, size);
    return true;
}

Value WriteBounds(const Bounds& b) {
    ValueObject o;
    o["center"] = WriteVector3(b.center);
    o["size"] = WriteVector3(b.size());
    return Value(std::move(o));
}

template <class T>
void RendererFields(ComponentRegistry::Builder<T>& b) {
    BoolField<T>(b, "enabled", &T::enabled);
    b.Field(
        "sortingOrder",
        [](T& r, const Value& v) {
            if (!v.IsNumber()) return false;
            r.sortingOrder = static_cast<int>(v.AsDouble());
            return true;
        },
        [](const T& r) { return Value(r.sortingOrder); });
    b.Field("bounds", [](T& r, const Value& v) { return ReadBounds(v, r.localBounds); },
            [](const T& r) { return WriteBounds(r.localBounds); });
}

void RegisterProjector() {
    auto projector = ComponentRegistry::Register<Projector>("Projector");
    BoolField(projector, "orthographic", &Projector::orthographic);
    FloatField(projector, "orthographicSize", &Projector::orthographicSize);
    FloatField(projector, "fieldOfView", &Projector::fieldOfView);
    FloatField(projector, "aspectRatio", &Projector::aspectRatio);
    FloatField(projector, "nearClipPlane", &Projector::nearClipPlane);
    FloatField(projector, "farClipPlane", &Projector::farClipPlane);
}

void RegisterCamera() {
    auto camera = ComponentRegistry::Register<Camera>("Camera");
    BoolField(camera, "orthographic", &Camera::orthographic);
    FloatField(camera, "orthographicSize", &Camera::orthographicSize);
    FloatField(camera, "fieldOfView", &Camera::fieldOfView);
    FloatField(camera, "nearClipPlane", &Camera::nearClipPlane);
    FloatField(camera, "farClipPlane", &Camera::farClipPlane);
    FloatField(camera, "depth", &Camera::depth);
}

}  // namespace

void RegisterRenderComponentTypes() {
    auto mesh = ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    RendererFields(mesh);
    auto sprite = ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    RendererFields(sprite);
    RegisterProjector();
    RegisterCamera();
}

}  // namespace engine
