#pragma once
// Protobuf message and enum types read from binary FileDescriptorSets (as protoc writes with
// --descriptor_set_out). Types are named by their full name without the leading dot; fields
// refer to their message or enum type by name, so clearing a type never leaves a dangling
// pointer. A set that fails to parse changes nothing. Groups and extensions are not supported
// (group fields are skipped when decoding). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lua {

enum class PbType : uint8_t {
    Double = 1, Float, Int64, UInt64, Int32, Fixed64, Fixed32, Bool, String, Group, Message, Bytes,
    UInt32, Enum, SFixed32, SFixed64, SInt32, SInt64
};

struct PbField {
    std::string name;
    uint32_t number = 0;
    PbType type = PbType::Int32;
    bool repeated = false;
    bool packed = false;
    bool hasDefault = false;
    bool inOneof = false;      // a oneof member or a proto3 optional field: presence matters
    std::string typeName;      // message or enum type
    std::string defaultValue;  // proto2 default, as text
};

struct PbMessage {
    std::string fullName;
    bool mapEntry = false;
    bool proto3 = false;
    std::vector<PbField> fields;  // by number
    const PbField* FieldByNumber(uint32_t number) const;
    const PbField* FieldByName(std::string_view name) const;
    std::unordered_map<uint32_t, size_t> byNumber;
    std::unordered_map<std::string, size_t> byName;
};

struct PbEnum {
    std::string fullName;
    std::vector<std::pair<std::string, int32_t>> values;
    const std::string* NameOf(int32_t number) const;
    bool ValueOf(std::string_view name, int32_t& number) const;
};

class PbSchema {
public:
    // Parses a FileDescriptorSet and adds its types (replacing types of the same name). On
    // failure nothing is added and `errorPos` / `error` say where and why.
    bool Load(std::string_view bytes, size_t& errorPos, std::string& error);
    const PbMessage* FindMessage(std::string_view name) const;
    const PbEnum* FindEnum(std::string_view name) const;
    void Clear();
    void Clear(std::string_view name);

private:
    std::unordered_map<std::string, std::unique_ptr<PbMessage>> messages_;
    std::unordered_map<std::string, std::unique_ptr<PbEnum>> enums_;
};

bool IsPackable(PbType type);

}  // namespace lua
