/*
 * Keeps global shader values in four name-keyed tables: floats, colours, vectors and textures.
 * Setters insert or overwrite, getters go through Lookup with a fallback for unset names, and
 * HasGlobal asks all four. The tables are independent, so one name can hold a colour and a vector
 * at once.
 */
#include "platform/engine/Shader.h"

#include <map>

#include "platform/engine/Object.h"

namespace engine {

namespace {
// The transparent comparator std::less<> lets find take a string_view without building a string;
// only the setters build one.
struct ShaderState {
    // Ints share the float table, as the engine stores them.
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, std::shared_ptr<Object>, std::less<>> textures;
};
ShaderState& S() {
    static ShaderState* state = new ShaderState;  // never freed: outlives every static user
    return *state;
}

template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Shader::SetGlobalFloat(std::string_view name, float value) { S().floats[std::string(name)] = value; }
float Shader::GetGlobalFloat(std::string_view name) { return Lookup(S().floats, name, 0.0f); }
void Shader::SetGlobalInt(std::string_view name, int value) { S().floats[std::string(name)] = static_cast<float>(value); }
// Reads the float table and truncates toward zero: a float set to 2.9 reads as 2. Ints above 2^24
// can lose precision on the way in, so 16777217 comes back as 16777216.
int Shader::GetGlobalInt(std::string_view name) { return static_cast<int>(Lookup(S().floats, name, 0.0f)); }
void Shader::SetGlobalColor(std::string_view name, Color value) { S().colors[std::string(name)] = value; }
Color Shader::GetGlobalColor(std::string_view name) { return Lookup(S().colors, name, Color::clear()); }
void Shader::SetGlobalVector(std::string_view name, Vector4 value) { S().vectors[std::string(name)] = value; }
Vector4 Shader::GetGlobalVector(std::string_view name) { return Lookup(S().vectors, name, Vector4{}); }
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Object> texture) {
    S().textures[std::string(name)] = std::move(texture);
}
std::shared_ptr<Object> Shader::GetGlobalTexture(std::string_view name) {
    return Lookup(S().textures, name, std::shared_ptr<Object>{});
}

// Tests presence, not value: a texture set to null still counts.
bool Shader::HasGlobal(std::string_view name) {
    const ShaderState& s = S();
    return s.floats.find(name) != s.floats.end() || s.colors.find(name) != s.colors.end() ||
           s.vectors.find(name) != s.vectors.end() || s.textures.find(name) != s.textures.end();
}

void Shader::Reset() { S() = ShaderState{}; }

}  // namespace engine
