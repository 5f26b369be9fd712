/*
 * Turns a serialized descriptor set into messages and enums that can be looked up by full name.
 * Parsing goes down from set to file to message to field, each level walking its tags with a
 * callback and entering most nested parts through a helper that tracks their byte offset. Names
 * and syntax are gathered before nested parts are parsed, since those parts depend on them.
 * Results collect in a temporary parser and move into the schema only once the whole set has
 * parsed, so a malformed set leaves the existing types untouched.
 */
#include "platform/lua/PbSchema.h"

#include <algorithm>
#include <functional>

#include "platform/lua/PbWire.h"

namespace lua {

namespace {

// Descriptors write type references as ".pkg.Msg" while the maps are keyed "pkg.Msg". One leading
// dot is removed, so both spellings find the same entry.
std::string_view StripDot(std::string_view name) {
    if (!name.empty() && name.front() == '.') name.remove_prefix(1);
    return name;
}

// An empty scope adds no dot: "" and "Msg" give "Msg", while "pkg" and "Msg" give "pkg.Msg".
std::string Join(const std::string& scope, std::string_view name) {
    return scope.empty() ? std::string(name) : scope + "." + std::string(name);
}

// Parsing state for one FileDescriptorSet; types go to `messages`/`enums` until committed.
struct Parser {
    std::vector<std::unique_ptr<PbMessage>> messages;
    std::vector<std::unique_ptr<PbEnum>> enums;
    size_t errorPos = 0;
    std::string error;
    size_t base = 0;  // offset of the current sub-message in the whole set

    bool Fail(const PbReader& r, const char* why) {
        // The first failure wins. The innermost walk fails first, and the enclosing walks then
        // fail in turn as false travels up, so without this test they would overwrite the precise
        // position with their own.
        if (error.empty()) {
            errorPos = base + r.Position();
            error = why;
        }
        return false;
    }

    // Walks the fields of one message, handing each to `onField(field, wire, reader)`.
    template <class F>
    bool Fields(std::string_view bytes, F&& onField) {
        PbReader r(bytes);
        while (!r.AtEnd()) {
            uint32_t field, wire;
            if (!r.Tag(field, wire)) return Fail(r, "invalid tag");
            // The callback must consume the field's value, by reading or skipping it, or the next
            // tag would be read from the middle of that value.
            if (!onField(field, wire, r)) return Fail(r, "invalid field");
        }
        return true;
    }

    // `part` must be a view into `whole`, as the pointer difference is its offset. With base 10
    // and a part starting 4 bytes in, base becomes 14, and a failure at reader position 3 is
    // reported as 17. The old base is restored afterwards for the siblings.
    bool Sub(std::string_view whole, std::string_view part, const std::function<bool(std::string_view)>& f) {
        size_t saved = base;
        base += static_cast<size_t>(part.data() - whole.data());
        bool ok = f(part);
        base = saved;
        return ok;
    }

    bool ReadString(uint32_t wire, PbReader& r, std::string& out) {
        std::string_view s;
        if (wire != PB_LEN || !r.Bytes(s)) return false;
        out.assign(s);
        return true;
    }

    bool ReadInt(uint32_t wire, PbReader& r, int64_t& out) {
        uint64_t v;
        if (wire != PB_VARINT || !r.Varint(v)) return false;
        // Negative numbers arrive as 64-bit two's complement varints: a raw value of 2^64-1
        // becomes -1 here and stays -1 when an enum value is narrowed to 32 bits.
        out = static_cast<int64_t>(v);
        return true;
    }

    bool ParseEnumValue(std::string_view bytes, PbEnum& e) {
        std::string name;
        int64_t number = 0;
        bool ok = Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            if (field == 1) return ReadString(wire, r, name);
            if (field == 2) return ReadInt(wire, r, number);
            return r.Skip(wire);
        });
        if (ok) e.values.emplace_back(std::move(name), static_cast<int32_t>(number));
        return ok;
    }

    bool ParseEnum(std::string_view bytes, const std::string& scope) {
        auto e = std::make_unique<PbEnum>();
        std::string name;
        bool ok = Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            if (field == 1) return ReadString(wire, r, name);
            if (field == 2) {
                std::string_view value;
                return wire == PB_LEN && r.Bytes(value) && ParseEnumValue(value, *e);
            }
            return r.Skip(wire);
        });
        if (!ok) return false;
        // Joined after the walk because the name may come after the values in the bytes.
        e->fullName = Join(scope, name);
        enums.push_back(std::move(e));
        return true;
    }

    // FieldOptions.packed (2); set only when present.
    bool ParseFieldOptions(std::string_view bytes, int& packed) {
        return Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            int64_t v;
            if (field == 2) {
                if (!ReadInt(wire, r, v)) return false;
                packed = v != 0;
                return true;
            }
            return r.Skip(wire);
        });
    }

    bool ParseField(std::string_view bytes, PbMessage& m, bool proto3) {
        PbField f;
        // Label starts at 1, meaning optional, so a descriptor without a label gives a singular
        // field. Type and number start at 0, which the range check below rejects when either is
        // missing.
        int64_t label = 1, type = 0, number = 0;
        int packed = -1;
        bool ok = Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            std::string_view sub;
            switch (field) {
                case 1: return ReadString(wire, r, f.name);
                case 3: return ReadInt(wire, r, number);
                case 4: return ReadInt(wire, r, label);
                case 5: return ReadInt(wire, r, type);
                case 6: {
                    std::string typeName;
                    if (!ReadString(wire, r, typeName)) return false;
                    // The reference is kept as text and not resolved here, so a type may be used
                    // before it is loaded, even from a later set.
                    f.typeName = std::string(StripDot(typeName));
                    return true;
                }
                case 7: f.hasDefault = true; return ReadString(wire, r, f.defaultValue);
                case 8: return wire == PB_LEN && r.Bytes(sub) && ParseFieldOptions(sub, packed);
                case 9: {
                    int64_t oneof;
                    // Only membership in a oneof is recorded; the index is read to move past it
                    // and then dropped.
                    f.inOneof = true;
                    return ReadInt(wire, r, oneof);
                }
                default: return r.Skip(wire);
            }
        });
        if (!ok) return false;
        // Accepts the 18 descriptor type codes and field numbers up to 2^29-1, the protobuf
        // maximum. This also guards the casts below.
        if (type < 1 || type > 18 || number < 1 || number > 536870911 || f.name.empty()) return false;
        f.number = static_cast<uint32_t>(number);
        f.type = static_cast<PbType>(type);
        f.repeated = label == 3;
        // `packed` is -1 when the option is absent, and then the syntax decides: a repeated int32
        // is packed in proto3 and unpacked otherwise. An explicit option overrides that, but
        // strings, bytes, messages and groups are not packed whatever it says.
        f.packed = f.repeated && IsPackable(f.type) && (packed < 0 ? proto3 : packed == 1);
        m.fields.push_back(std::move(f));
        return true;
    }

    // MessageOptions.map_entry (7).
    bool ParseMessageOptions(std::string_view bytes, bool& mapEntry) {
        return Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            int64_t v;
            if (field == 7) {
                if (!ReadInt(wire, r, v)) return false;
                mapEntry = v != 0;
                return true;
            }
            return r.Skip(wire);
        });
    }

    bool ParseMessage(std::string_view bytes, const std::string& scope, bool proto3, int depth) {
        // Bounds the recursion on nested types: a file's top-level messages have depth 0, so depth
        // 32 is still parsed and 33 fails the load.
        if (depth > 32) return false;
        auto m = std::make_unique<PbMessage>();
        m->proto3 = proto3;
        std::string name;
        // The name may follow nested types in the bytes, so nested ones are parsed afterwards.
        std::vector<std::string_view> nestedMessages, nestedEnums, fields;
        bool ok = Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            std::string_view sub;
            switch (field) {
                case 1: return ReadString(wire, r, name);
                case 2:
                    if (wire != PB_LEN || !r.Bytes(sub)) return false;
                    fields.push_back(sub);
                    return true;
                case 3:
                    if (wire != PB_LEN || !r.Bytes(sub)) return false;
                    nestedMessages.push_back(sub);
                    return true;
                case 4:
                    if (wire != PB_LEN || !r.Bytes(sub)) return false;
                    nestedEnums.push_back(sub);
                    return true;
                case 7: return wire == PB_LEN && r.Bytes(sub) && ParseMessageOptions(sub, m->mapEntry);
                default: return r.Skip(wire);
            }
        });
        if (!ok || name.empty()) return false;
        m->fullName = Join(scope, name);
        for (auto sub : fields) {
            if (!Sub(bytes, sub, [&](std::string_view b) { return ParseField(b, *m, proto3); })) return false;
        }
        for (auto sub : nestedMessages) {
            if (!Sub(bytes, sub, [&](std::string_view b) { return ParseMessage(b, m->fullName, proto3, depth + 1); })) {
                return false;
            }
        }
        for (auto sub : nestedEnums) {
            if (!Sub(bytes, sub, [&](std::string_view b) { return ParseEnum(b, m->fullName); })) return false;
        }
        // Sorting must come before the maps are filled, because they store positions in `fields`.
        // With numbers 5 and 2, field 2 ends at index 0 and field 5 at index 1. Reordering or
        // inserting fields later would make both maps point at the wrong entries.
        std::sort(m->fields.begin(), m->fields.end(),
                  [](const PbField& a, const PbField& b) { return a.number < b.number; });
        for (size_t i = 0; i < m->fields.size(); ++i) {
            m->byNumber[m->fields[i].number] = i;
            m->byName[m->fields[i].name] = i;
        }
        // Nested messages were added by the recursive calls above, so they precede their parent in
        // the list; the order does not matter as the schema is keyed by name.
        messages.push_back(std::move(m));
        return true;
    }

    bool ParseFile(std::string_view bytes) {
        // Package and syntax may follow the types in the bytes, so the types are held as views
        // until both are known. Any syntax other than "proto3", including none, is treated as
        // proto2.
        std::string package, syntax;
        std::vector<std::string_view> msgs, ens;
        bool ok = Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            std::string_view sub;
            switch (field) {
                case 2: return ReadString(wire, r, package);
                case 4:
                    if (wire != PB_LEN || !r.Bytes(sub)) return false;
                    msgs.push_back(sub);
                    return true;
                case 5:
                    if (wire != PB_LEN || !r.Bytes(sub)) return false;
                    ens.push_back(sub);
                    return true;
                case 12: return ReadString(wire, r, syntax);
                default: return r.Skip(wire);
            }
        });
        if (!ok) return false;
        bool proto3 = syntax == "proto3";
        for (auto sub : msgs) {
            if (!Sub(bytes, sub, [&](std::string_view b) { return ParseMessage(b, package, proto3, 0); })) return false;
        }
        for (auto sub : ens) {
            if (!Sub(bytes, sub, [&](std::string_view b) { return ParseEnum(b, package); })) return false;
        }
        return true;
    }

    bool ParseSet(std::string_view bytes) {
        return Fields(bytes, [&](uint32_t field, uint32_t wire, PbReader& r) {
            if (field != 1) return r.Skip(wire);
            std::string_view file;
            if (wire != PB_LEN || !r.Bytes(file)) return false;
            return Sub(bytes, file, [&](std::string_view b) { return ParseFile(b); });
        });
    }
};

}  // namespace

bool IsPackable(PbType type) {
    return type != PbType::String && type != PbType::Bytes && type != PbType::Message && type != PbType::Group;
}

const PbField* PbMessage::FieldByNumber(uint32_t number) const {
    auto it = byNumber.find(number);
    return it == byNumber.end() ? nullptr : &fields[it->second];
}

const PbField* PbMessage::FieldByName(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : &fields[it->second];
}

const std::string* PbEnum::NameOf(int32_t number) const {
    // Several names may share a number; the one declared first is returned. The pointer refers
    // into this enum and lasts no longer than it does.
    for (const auto& [name, value] : values) {
        if (value == number) return &name;
    }
    return nullptr;
}

// Leaves `number` unchanged when the name is unknown.
bool PbEnum::ValueOf(std::string_view name, int32_t& number) const {
    for (const auto& [n, value] : values) {
        if (n == name) {
            number = value;
            return true;
        }
    }
    return false;
}

bool PbSchema::Load(std::string_view bytes, size_t& errorPos, std::string& error) {
    Parser parser;
    if (!parser.ParseSet(bytes)) {
        errorPos = parser.errorPos;
        error = parser.error.empty() ? "invalid descriptor set" : "invalid descriptor set: " + parser.error;
        return false;
    }
    for (auto& m : parser.messages) {
        std::string name = m->fullName;
        // A type already loaded under the same name is replaced and the old object destroyed, so
        // pointers from FindMessage must not be kept across a load. Within one set, the later
        // duplicate wins.
        messages_[name] = std::move(m);
    }
    for (auto& e : parser.enums) {
        std::string name = e->fullName;
        enums_[name] = std::move(e);
    }
    return true;
}

const PbMessage* PbSchema::FindMessage(std::string_view name) const {
    auto it = messages_.find(std::string(StripDot(name)));
    return it == messages_.end() ? nullptr : it->second.get();
}

const PbEnum* PbSchema::FindEnum(std::string_view name) const {
    auto it = enums_.find(std::string(StripDot(name)));
    return it == enums_.end() ? nullptr : it->second.get();
}

void PbSchema::Clear() {
    messages_.clear();
    enums_.clear();
}

// Removes just the exact name: clearing "pkg.Msg" leaves a nested "pkg.Msg.Item" in place. An
// unknown name changes nothing.
void PbSchema::Clear(std::string_view name) {
    messages_.erase(std::string(StripDot(name)));
    enums_.erase(std::string(StripDot(name)));
}

}  // namespace lua
