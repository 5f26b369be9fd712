/*
 * Turns JSON text into an asset that keeps both the text and the parsed document, and converts the
 * document to a Value on request. Parse checks nesting first, then syntax, and returns null on
 * either failure.
 */
#include "platform/engine/DataAsset.h"

#include "platform/engine/Debug.h"
#include "platform/engine/JsonNesting.h"
#include "platform/engine/JsonValue.h"

namespace engine {

DataAsset::DataAsset(std::string name, std::string text, nlohmann::ordered_json json)
    : Object(std::move(name)), text_(std::move(text)), json_(std::move(json)) {}

std::shared_ptr<DataAsset> DataAsset::Parse(std::string name, std::string text, std::string* error) {
    // Allow a leading byte-order mark, as editors write one.
    std::string_view body = text;
    // Only the view is trimmed: text() still returns the mark.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    // Readers of the document walk it recursively: refuse hostile nesting before parsing.
    if (JsonNesting::Exceeds(body)) {
        if (error)
            *error = "data asset " + name + " nests deeper than " + std::to_string(JsonNesting::MAX_CONTENT_DEPTH) +
                     " levels";
        return nullptr;
    }
    // With exceptions off, bad input yields a discarded value, tested next.
    auto json = nlohmann::ordered_json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        if (error) *error = "invalid JSON in data asset " + name;
        return nullptr;
    }
    // `body` views `text`, so the text may be moved only now that parsing is over.
    return std::make_shared<DataAsset>(std::move(name), std::move(text), std::move(json));
}

Value DataAsset::data() const {
    Value value;
    // The constructor is public and checks no depth, so a document that did not come through Parse
    // can still fail here. Each call converts afresh.
    if (JsonValue::ToValue(json_, value)) return value;
    Debug::LogError("data asset " + name() + " nests deeper than " + std::to_string(JsonNesting::MAX_CONTENT_DEPTH) +
                    " levels: read as nil");
    return Value();
}

}  // namespace engine
