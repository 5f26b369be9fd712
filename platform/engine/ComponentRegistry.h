#pragma once
// Component types by name, for prefabs and object copies: a factory and named fields, each
// with a setter taking a Value (from the prefab's JSON) and an optional getter (used to copy
// the field when an object is instantiated from another). Registration normally happens at
// start-up; main thread only. A type may also name its widget events, to which content wires
// listeners, and the methods such a listener may call (a button's click calling a behaviour's
// receiver, configured in a prefab rather than in script code).
//
//   ComponentRegistry::Register<Button>("Button")
//       .Field("interactable", [](Button& b, const Value& v) { b.interactable = v.AsBool(); return v.IsBool(); },
//                              [](const Button& b) { return Value(b.interactable); });

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/engine/Value.h"

namespace engine {

class Component;

class ComponentRegistry {
public:
    // Returns false when the value does not fit the field (wrong type, out of range).
    using Setter = std::function<bool(Component&, const Value&)>;
    using Getter = std::function<Value(const Component&)>;
    using Factory = std::function<std::shared_ptr<Component>()>;

    struct FieldInfo {
        Setter set;
        Getter get;  // may be empty: the field is not copied by Instantiate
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
        const FieldInfo* FindField(std::string_view field) const;
        const EventHook* FindEvent(std::string_view event) const;
        const Method* FindMethod(std::string_view method) const;
    };

    template <class T>
    class Builder {
    public:
        explicit Builder(TypeInfo& info) : info_(&info) {}
        Builder& Field(std::string name, std::function<bool(T&, const Value&)> set,
                       std::function<Value(const T&)> get = {}) {
            FieldInfo field;
            field.set = [set = std::move(set)](Component& c, const Value& v) { return set(static_cast<T&>(c), v); };
            if (get) field.get = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
            info_->fields[std::move(name)] = std::move(field);
            return *this;
        }
        Builder& Event(std::string name, std::function<void(T&, std::function<void()>)> hook) {
            info_->events[std::move(name)] = [hook = std::move(hook)](Component& c, std::function<void()> call) {
                hook(static_cast<T&>(c), std::move(call));
            };
            return *this;
        }
        Builder& Method(std::string name, std::function<void(T&, const Value&)> method) {
            info_->methods[std::move(name)] = [method = std::move(method)](Component& c, const Value& argument) {
                method(static_cast<T&>(c), argument);
            };
            return *this;
        }

    private:
        TypeInfo* info_;
    };

    // Registers T under name (replacing an earlier registration of that name).
    template <class T>
    static Builder<T> Register(std::string name) {
        return Builder<T>(Add(std::move(name), typeid(T), [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); }));
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static bool Unregister(std::string_view name);

private:
    static TypeInfo& Add(std::string name, std::type_index type, Factory create);
};

}  // namespace engine
