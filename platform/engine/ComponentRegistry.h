#pragma once
// Component types by name, for prefabs, object copies, the publisher's checks and the object
// dump: a factory and the type's members as its description gives them (platform/engine/
// ClassDescription.h): fields set from a prefab's value, widget events content wires
// listeners to, and the methods such a listener may call. A type is registered from its
// class's `Describe`, so prefabs, scripts and the API reference see the same members:
//
//   ComponentRegistry::Register<Button>();   // Button::Describe names it and its members
//
// Registration normally happens at start-up; main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/engine/CatalogDescriber.h"
#include "platform/engine/ClassDescription.h"
#include "platform/engine/Value.h"

namespace engine {

class Component;

class ComponentRegistry {
public:
    // Returns false when the value does not fit the field (wrong type, out of range, unknown
    // enumeration name), with *why (when given) saying what was expected.
    using Setter = std::function<bool(Component&, const Value&, std::string* why)>;
    using Getter = std::function<Value(const Component&)>;
    using Factory = std::function<std::shared_ptr<Component>()>;

    struct FieldInfo {
        Setter set;
        Getter get;  // may be empty: the field is not copied by Instantiate
        // The field names another object: a prefab writes its path, and `set` takes the object.
        bool reference = false;
        const MemberDescription* member = nullptr;  // its description, for described types
        bool Set(Component& c, const Value& v, std::string* why = nullptr) const {
            std::string ignored;
            return set(c, v, why ? why : &ignored);
        }
    };
    // Adds `call` as a listener of one of the component's events (the event's own arguments
    // are not passed on).
    using EventHook = std::function<void(Component&, std::function<void()> call)>;
    // A method a listener may call; `argument` is null or the object the content names.
    using Method = std::function<void(Component&, const Value& argument)>;

    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        Factory create;
        std::map<std::string, FieldInfo, std::less<>> fields;
        std::map<std::string, EventHook, std::less<>> events;
        std::map<std::string, Method, std::less<>> methods;
        const ClassDescription* description = nullptr;
        const FieldInfo* FindField(std::string_view field) const;
        const EventHook* FindEvent(std::string_view event) const;
        const Method* FindMethod(std::string_view method) const;
    };

    // Registers T from its description, under the description's short name (replacing an
    // earlier registration of that name): the fields, events and methods of T and its
    // described bases.
    template <class T>
    static const TypeInfo& Register() {
        const ClassDescription& description = DescribeClass<T>();
        return AddDescribed(description, typeid(T),
                            [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); });
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static bool Unregister(std::string_view name);

private:
    static TypeInfo& Add(std::string name, std::type_index type, Factory create);
    static const TypeInfo& AddDescribed(const ClassDescription& description, std::type_index type, Factory create);
};

}  // namespace engine
