/*
 * Stores material properties in one map per type, so the same name can hold a float and a colour
 * at once. Getters search without inserting, so reading an absent property returns a default and
 * leaves HasProperty unchanged.
 */
#include "platform/engine/Material.h"

namespace engine {

Material::Material(std::string shaderName, std::string name) : Object(std::move(name)), shaderName_(std::move(shaderName)) {}

// The constructor gives the copy its own instance id; the maps are then copied one by one, so a
// new property map must be added here too. Textures are shared, as only their pointers are copied.
std::shared_ptr<Material> Material::CopyOf(const Material& other) {
    auto copy = std::make_shared<Material>(other.shaderName_, other.name());
    copy->floats_ = other.floats_;
    copy->colors_ = other.colors_;
    copy->matrices_ = other.matrices_;
    copy->textures_ = other.textures_;
    copy->textureOffsets_ = other.textureOffsets_;
    copy->textureScales_ = other.textureScales_;
    return copy;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

Matrix4x4 Material::GetMatrix(const std::string& property) const {
    auto it = matrices_.find(property);
    return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Object> texture) {
    // Setting null keeps the entry, so HasProperty stays true although GetTexture returns null.
    textures_[property] = std::move(texture);
}

std::shared_ptr<Object> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textureOffsets_.find(property);
    return it == textureOffsets_.end() ? Vector2{0, 0} : it->second;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = textureScales_.find(property);
    return it == textureScales_.end() ? Vector2{1, 1} : it->second;
}

// Offsets and scales do not count: a name with only a texture offset set is reported as absent.
bool Material::HasProperty(const std::string& property) const {
    return floats_.count(property) || colors_.count(property) || matrices_.count(property) ||
           textures_.count(property);
}

}  // namespace engine
