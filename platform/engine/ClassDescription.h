#pragma once
// What content and scripts can reach of one class, written once beside the class (its static
// `Describe(auto& d)`), kept here in a form every consumer reads: the prefab reader and the
// publisher's checks (through the component registry), `marlin api` and the API reference.
// The Lua binding reads the same `Describe` with a describer of its own. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Value.h"

namespace engine {

class Component;
class GameObject;

enum class MemberKind {
    Configured,      // set on the object by the screen's design (prefabs), and by scripts
    Field,           // state scripts may read and write
    Property,        // state read and written through accessors, by scripts
    ReadOnly,        // read by scripts; written only by the class itself
    Method,          // called on an object
    StaticFunction,  // called on the class
    StaticField,     // a value of the class, read and written by scripts
    Constant,        // a value of the class scripts only read
    Event,           // a widget event: listeners added by scripts and by prefabs
    Callback,        // a script function the class calls
};
const char* MemberKindName(MemberKind kind);
bool IsWritable(MemberKind kind);
// Written by prefabs (and copied by Instantiate): configured fields and fields. A property is
// state reached through accessors (a position, a playback time) that scripts set when the
// object lives; content leaves it to the object.
bool IsContentSettable(MemberKind kind);

struct EnumerationDescription {
    std::string name;
    std::string description;
    std::vector<std::pair<std::string, int64_t>> values;  // in declaration order
    bool inNamespace = false;  // scripts find it beside the class, not in its table

    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
    // "Loop (0), singleDir (1)".
    std::string ValuesText() const;
};

// Reads and writes one member of an object as a Value, as a prefab gives it. Empty when the
// member does not cross as a value (methods, events, callbacks).
struct MemberAccess {
    // False with *why filled when the value does not fit (wrong type, out of range, unknown name).
    std::function<bool(void* self, const Value& value, std::string* why)> set;
    std::function<Value(const void* self)> get;
    // Set for members naming another object of the prefab (written as its path): `set` takes
    // the object itself, as a Value holding the game object.
    bool reference = false;
};

struct MemberDescription {
    std::string name;
    MemberKind kind = MemberKind::Field;
    std::string type;         // "int", "float", "RectTransform", "function(GameObject, int, int)", ...
    std::string description;  // one line
    std::optional<Value> defaultValue;  // as a fresh object has it, where one can be made
    std::string enumeration;  // for members of an enumeration type: its described name
    std::string range;        // for numbers limited to a range: "0 to 100"
    MemberAccess access;
    // Events only: adds `call` as a listener (the event's own arguments are not passed on).
    std::function<void(Component&, std::function<void()> call)> addListener;
    // Methods only, for listeners content wires: calls with no argument, or with the object
    // the content names (null when the method takes none).
    std::function<void(Component&, const Value& argument)> callFromContent;
};

struct ClassDescription {
    std::string fullName;    // "GameLogic.Util", "LoopList"
    std::string name;        // the last part: "Util"
    std::string nameSpace;   // "GameLogic", "" for the global namespace
    std::string base;        // full name of the described base class, "" for none
    std::string description;
    bool isComponent = false;  // registered as a component type prefabs may hold
    // Members another folder adds to a class described elsewhere (the UI functions of Util).
    bool extension = false;
    // For component classes: a component seen as this class (null when it is not one), the
    // object the members' access functions take.
    std::function<void*(Component&)> fromComponent;
    // A deque: members added by an extension keep the addresses the registry holds.
    std::deque<MemberDescription> members;
    std::vector<EnumerationDescription> enumerations;

    const MemberDescription* Find(std::string_view member) const;
    const EnumerationDescription* FindEnumeration(std::string_view enumeration) const;
};

}  // namespace engine
