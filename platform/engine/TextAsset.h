#pragma once
// An asset holding raw bytes read from a bundle or a file: script sources, settings, any text.
// Main thread only, like every engine object.

#include <memory>
#include <string>

#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string bytes);

    // The raw bytes, unchanged.
    const std::string& bytes() const { return bytes_; }
    // The bytes as UTF-8 text without a leading byte-order mark.
    std::string text() const;
    const char* TypeName() const override { return "TextAsset"; }

    static void Describe(auto& d) {
        d.Class("engine.TextAsset", "A text or binary file loaded as an asset", BaseClass<Object>);
        d.ReadOnly("text", "the contents as text", &TextAsset::text);
        d.ReadOnly("bytes", "the contents as bytes", [](const TextAsset& t) { return Bytes{t.bytes()}; });
    }

private:
    std::string bytes_;
};

}  // namespace engine
