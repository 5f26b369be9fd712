#pragma once
// Global shader properties by name (floats, ints, colours, vectors, textures). Nothing draws
// headless; the values are kept for whoever reads them. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/Vector4.h"

namespace engine {

class Object;

class Shader {
public:
    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name);  // 0 when unset
    static void SetGlobalInt(std::string_view name, int value);
    static int GetGlobalInt(std::string_view name);      // 0 when unset
    static void SetGlobalColor(std::string_view name, Color value);
    static Color GetGlobalColor(std::string_view name);  // clear when unset
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static Vector4 GetGlobalVector(std::string_view name);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Object> texture);
    static std::shared_ptr<Object> GetGlobalTexture(std::string_view name);
    static bool HasGlobal(std::string_view name);

private:
    friend class Engine;
    static void Reset();
};

}  // namespace engine
