#pragma once
// An asset holding raw bytes read from a bundle or a file: script sources, settings, any text.
// Main thread only, like every engine object.

#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string bytes);

    // The raw bytes, unchanged.
    const std::string& bytes() const { return bytes_; }
    // The bytes as UTF-8 text without a leading byte-order mark.
    std::string text() const;
    const char* TypeName() const override { return "TextAsset"; }

private:
    std::string bytes_;
};

}  // namespace engine
