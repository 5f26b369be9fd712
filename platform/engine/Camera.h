#pragma once
// A camera: where it looks from (its object's transform, looking along its local +z), its
// projection (orthographic with a half-height, or perspective with a vertical field of view)
// and what it draws to: the screen, or a render texture. Converts between world points and
// screen pixels (origin bottom-left, z = distance in front of the camera) and gives the view
// and projection matrices shaders read. Nothing is drawn. Main thread only.
//
// Matrix conventions: camera space looks down -z (the view matrix flips the object's +z), and
// the projection maps the view volume to clip space with x, y, z in -1..1 (z -1 at the near
// plane). The device form handed to shaders keeps x, maps depth to 0 (near) .. 1 (far) and,
// when drawing into a texture, flips y, since texture rows are stored top row first.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Vector3.h"

namespace engine {

// What a camera clears its target to before drawing.
enum class CameraClearMode { Background = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    bool enabled = true;
    CameraClearMode clearMode = CameraClearMode::Background;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    // Also draws a depth picture of what it sees, for shaders to read.
    bool rendersDepth = false;
    // Null: the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The area drawn to: the whole target texture, or else the whole screen.
    Rect pixelRect() const;
    // Width / height of the area drawn to, unless set; set_aspect fixes it until ResetAspect.
    float aspect() const;
    void set_aspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }

    // Draws every object whose shader carries `tag` with `shaderName` instead (empty tag: all).
    void ReplaceShaders(std::string shaderName, std::string tag);
    void ResetReplacementShader();
    const std::string& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport coordinates: 0..1 across the pixel rectangle.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // World space to camera space (unscaled: the object's scale does not stretch the view).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // The device form of `projection` (see the header comment).
    static Matrix4x4 DeviceProjectionMatrix(const Matrix4x4& projection, bool intoTexture);

    // The first enabled camera on an active object tagged `tag`, in scene order; null if none.
    static std::shared_ptr<Camera> FirstWithTag(std::string_view tag);

    const char* TypeName() const override { return "Camera"; }

    static void Describe(auto& d) {
        using C = Camera;
        d.Class("engine.Camera", "A view of the scene drawn to the screen or a render texture", BaseClass<Component>);
        d.NamespaceEnumeration("CameraClearMode", "what a camera clears its target to before drawing",
                               Values<CameraClearMode>{{"Background", CameraClearMode::Background},
                                                       {"SolidColor", CameraClearMode::SolidColor},
                                                       {"DepthOnly", CameraClearMode::DepthOnly},
                                                       {"Nothing", CameraClearMode::Nothing}});
        d.Configured("orthographic", "a box-shaped view instead of a perspective one", &C::orthographic);
        d.Configured("orthographicSize", "half the view height in world units, when orthographic", &C::orthographicSize);
        d.Configured("fieldOfView", "vertical view angle in degrees, when perspective", &C::fieldOfView);
        d.Configured("nearClipPlane", "nearest distance drawn", &C::nearClipPlane);
        d.Configured("farClipPlane", "farthest distance drawn", &C::farClipPlane);
        d.Configured("depth", "draw order among cameras (lower first)", &C::depth);
        d.Configured("enabled", "whether it draws", &C::enabled);
        d.Configured("clearMode", "what the target is cleared to before drawing", &C::clearMode);
        d.Configured("backgroundColor", "the colour cleared to in SolidColor mode", &C::backgroundColor);
        d.Configured("rendersDepth", "also draws a depth picture for shaders to read", &C::rendersDepth);
        d.Field("targetTexture", "the render texture drawn into; nil: the screen", &C::targetTexture);
        d.Property("aspect", "width over height of the area drawn to; setting fixes it until ResetAspect", &C::aspect,
                   &C::set_aspect);
        d.Method("ResetAspect", "follows the area drawn to again", &C::ResetAspect);
        d.Method("ReplaceShaders", "draws every object whose shader carries a tag (empty: all) with another shader",
                 &C::ReplaceShaders);
        d.Method("ResetReplacementShader", "draws with the objects' own shaders again", &C::ResetReplacementShader);
        d.ReadOnly("replacementShader", "the replacing shader's name; empty when none", &C::replacementShader);
        d.StaticFunction("FirstWithTag", "the first enabled camera on an active object with that tag, in scene order",
                         [](const std::string& tag) { return C::FirstWithTag(tag); });
        d.Method("WorldToScreenPoint", "a world point in screen pixels (z: distance from the camera)", &C::WorldToScreenPoint);
        d.Method("ScreenToWorldPoint", "a screen point (z: distance from the camera) in the world", &C::ScreenToWorldPoint);
    }

private:
    // Half extents of the view at distance z in front of the camera.
    float HalfHeightAt(float z) const;

    std::optional<float> aspect_;
    std::string replacementShader_;
    std::string replacementTag_;
};

}  // namespace engine
