#pragma once
// A material: a shader name and named float, colour, matrix and texture properties, as effects and
// UI adapters read and write them. Nothing is drawn. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string shaderName = "UI/Default", std::string name = "Material");
    // A copy with the same shader and properties (an instance for one renderer).
    static std::shared_ptr<Material> CopyOf(const Material& other);

    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name) { shaderName_ = std::move(name); }

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    // 0 when the material has no such float.
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    // White when the material has no such colour.
    Color GetColor(const std::string& property) const;
    void SetMatrix(const std::string& property, const Matrix4x4& value) { matrices_[property] = value; }
    // The identity when the material has no such matrix.
    Matrix4x4 GetMatrix(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Object> texture);
    std::shared_ptr<Object> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    // Where a texture property is sampled from: offset (0, 0) and scale (1, 1) until set.
    void SetTextureOffset(const std::string& property, Vector2 offset) { textureOffsets_[property] = offset; }
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale) { textureScales_[property] = scale; }
    Vector2 GetTextureScale(const std::string& property) const;

    const char* TypeName() const override { return "Material"; }

private:
    std::string shaderName_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Matrix4x4> matrices_;
    std::map<std::string, std::shared_ptr<Object>> textures_;
    std::map<std::string, Vector2> textureOffsets_;
    std::map<std::string, Vector2> textureScales_;
};

}  // namespace engine
