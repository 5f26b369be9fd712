#pragma once
// An asset holding a JSON document (the resource path table, the file list). Parsed once when
// created; members keep their order. Main thread only.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    // Parses `text`; null and a message in *error (when given) if it is not valid JSON.
    static std::shared_ptr<DataAsset> Parse(std::string name, std::string text, std::string* error);

    DataAsset(std::string name, std::string text, nlohmann::ordered_json json);

    const nlohmann::ordered_json& json() const { return json_; }
    const std::string& text() const { return text_; }
    const char* TypeName() const override { return "DataAsset"; }

private:
    std::string text_;
    nlohmann::ordered_json json_;
};

}  // namespace engine
