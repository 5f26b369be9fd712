/*
 * Stores an asset's bytes and serves them as text.
 */
#include "platform/engine/TextAsset.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::string bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}

std::string TextAsset::text() const {
    static constexpr char BOM[] = "\xEF\xBB\xBF";
    // Data shorter than three bytes cannot match and is returned whole.
    if (bytes_.compare(0, 3, BOM) == 0) return bytes_.substr(3);
    return bytes_;
}

}  // namespace engine
