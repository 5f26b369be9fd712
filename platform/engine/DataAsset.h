#pragma once
// An asset holding a JSON document (the resource path table, the file list, a game's own
// tables). Parsed once when created; members keep their order. Main thread only.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace engine {

class DataAsset : public Object {
public:
    // Parses `text`; null and a message in *error (when given) if it is not valid JSON.
    static std::shared_ptr<DataAsset> Parse(std::string name, std::string text, std::string* error);

    DataAsset(std::string name, std::string text, nlohmann::ordered_json json);

    const nlohmann::ordered_json& json() const { return json_; }
    const std::string& text() const { return text_; }
    // The document as a Value, what scripts read as a table (a scalar document as itself).
    // Null, with an error log, for a document nested too deep to convert (Parse refuses those).
    Value data() const;
    const char* TypeName() const override { return "DataAsset"; }

private:
    std::string text_;
    nlohmann::ordered_json json_;
};

}  // namespace engine
