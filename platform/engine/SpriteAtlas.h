#pragma once
// A sprite atlas: one page holding many named sprites, each a rectangle of the page with its
// pivot. Read from a ".spriteatlas" bundle entry (JSON: the page size and the sprites); the
// page's pixels are the device's business, so headless the sprites carry their layout and no
// texture. Sprites are looked up by name. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace engine {

class SpriteAtlas : public Object {
public:
    // {"size": [w, h], "sprites": [{"name": "icon", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}, ...]}
    // Null and a message in *error (when given) naming the atlas and the faulty place when the
    // text is not such a document: a missing or non-positive size, an empty or repeated sprite
    // name, a rectangle without area or reaching outside the page, a pivot that is not two numbers.
    static std::shared_ptr<SpriteAtlas> Parse(std::string name, std::string_view text, std::string* error);

    SpriteAtlas(std::string name, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The sprite of that name; null when the atlas holds none.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // Every sprite, in name order.
    std::vector<std::shared_ptr<Sprite>> GetSprites() const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // False (nothing added) when the name is empty or taken, or the rectangle leaves the page.
    bool Add(const std::string& spriteName, Rect rect, Vector2 pivot);

    const char* TypeName() const override { return "SpriteAtlas"; }

    static void Describe(auto& d) {
        d.Class("engine.SpriteAtlas", "A texture packed with named sprites", BaseClass<Object>);
        d.Method("GetSprite", "the sprite of that name, or nil",
                 [](const SpriteAtlas& a, const std::string& name) -> std::shared_ptr<Object> { return a.GetSprite(name); });
        d.ReadOnly("spriteCount", "number of sprites", &SpriteAtlas::spriteCount);
    }

private:
    int width_;
    int height_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
