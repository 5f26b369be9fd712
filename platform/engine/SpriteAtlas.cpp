/*
 * Turns atlas JSON into a SpriteAtlas, or into null plus one error message. Parse checks the
 * document and page size, then gives each list entry to ReadSprite, which validates the fields and
 * calls Add. Add enforces the name and page rules itself, so sprites added directly from code meet
 * them too.
 */
#include "platform/engine/SpriteAtlas.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonNesting.h"
#include "platform/engine/Texture2D.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// `count` finite numbers, or false.
bool Numbers(const Json& j, size_t count, float* out) {
    // The length must match exactly. On failure out may be partly written, so callers use it only
    // after true.
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// The member `key` of an object, or null when it has none (a const lookup of a missing key is
// not allowed).
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Returns false so that a check can report and leave in one statement.
bool Fail(std::string* error, const std::string& atlas, const std::string& what) {
    if (error) *error = "cannot read sprite atlas " + atlas + ": " + what;
    return false;
}

bool ReadSprite(SpriteAtlas& atlas, const Json& entry, size_t index, std::string* error) {
    const std::string where = "sprites[" + std::to_string(index) + "]";
    // A non-object entry is treated as having no name, so it fails below and the later Member
    // calls see only objects.
    const Json* nameValue = entry.is_object() ? Member(entry, "name") : nullptr;
    if (!nameValue || !nameValue->is_string() || nameValue->get<std::string>().empty())
        return Fail(error, atlas.name(), where + ".name: a non-empty string is required");
    const std::string spriteName = nameValue->get<std::string>();
    float r[4];
    const Json* rect = Member(entry, "rect");
    if (!rect || !Numbers(*rect, 4, r))
        return Fail(error, atlas.name(), where + ".rect: four numbers [x, y, width, height] are required");
    // Used when the pivot is absent: the centre. A pivot that is present but malformed is an
    // error, not a default.
    float p[2] = {0.5f, 0.5f};
    const Json* pivot = Member(entry, "pivot");
    if (pivot && !Numbers(*pivot, 2, p))
        return Fail(error, atlas.name(), where + ".pivot: two numbers are required");
    // Add also refuses a taken name, but with the same false as a bad rectangle. Testing it first
    // lets the next message blame the rectangle alone.
    if (atlas.GetSprite(spriteName)) return Fail(error, atlas.name(), where + ": sprite " + spriteName + " is named twice");
    if (!atlas.Add(spriteName, {r[0], r[1], r[2], r[3]}, {p[0], p[1]}))
        return Fail(error, atlas.name(), where + ".rect: the rectangle needs an area and must lie on the page");
    return true;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, int width, int height)
    : Object(std::move(name)), width_(width), height_(height) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string name, std::string_view text, std::string* error) {
    if (JsonNesting::Exceeds(text)) {
        Fail(error, name, "nests too deeply");
        return nullptr;
    }
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        Fail(error, name, "not a JSON object");
        return nullptr;
    }
    float size[2];
    const Json* sizeValue = Member(doc, "size");
    // Numbers must succeed before size is read. The range and whole-number tests come before the
    // casts to int below: 512 passes, 512.5 and 0 do not.
    if (!sizeValue || !Numbers(*sizeValue, 2, size) || size[0] < 1 || size[1] < 1 || std::floor(size[0]) != size[0] ||
        std::floor(size[1]) != size[1] ||
        size[0] > Texture2D::MAX_DIMENSION || size[1] > Texture2D::MAX_DIMENSION) {
        Fail(error, name, "size: two whole numbers [width, height] from 1 to " + std::to_string(Texture2D::MAX_DIMENSION));
        return nullptr;
    }
    // Static, so the reference below stays valid when "sprites" is missing; such a document gives
    // an atlas without sprites.
    static const Json kNone = Json::array();
    const Json* listValue = Member(doc, "sprites");
    const Json& list = listValue ? *listValue : kNone;
    if (!list.is_array()) {
        Fail(error, name, "sprites: an array is required");
        return nullptr;
    }
    // The name is moved only here, after the last message that needs it; ReadSprite takes it from
    // the atlas.
    auto atlas = std::make_shared<SpriteAtlas>(std::move(name), static_cast<int>(size[0]), static_cast<int>(size[1]));
    // The first bad entry discards the whole atlas, so callers never get a partial one.
    for (size_t i = 0; i < list.size(); ++i)
        if (!ReadSprite(*atlas, list[i], i, error)) return nullptr;
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    out.reserve(sprites_.size());
    for (const auto& [spriteName, sprite] : sprites_) out.push_back(sprite);
    return out;
}

bool SpriteAtlas::Add(const std::string& spriteName, Rect rect, Vector2 pivot) {
    if (spriteName.empty() || sprites_.count(spriteName)) return false;
    // The far edges are inclusive: on a page 256 wide an xMax of 256 fits and 257 does not. A NaN
    // fails these comparisons and is refused.
    const bool onPage = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                        rect.xMax() <= static_cast<float>(width_) && rect.yMax() <= static_cast<float>(height_);
    if (!onPage) return false;
    auto sprite = std::make_shared<Sprite>(nullptr, rect, pivot);
    // Without a texture the constructor names it "Sprite", so the real name is set here.
    sprite->set_name(spriteName);
    sprites_.emplace(spriteName, std::move(sprite));
    return true;
}

}  // namespace engine
