#pragma once
// Component types by name, for prefabs and object copies: a factory and named fields, each
// with a setter taking a Value (from the prefab's JSON) and an optional getter (used to copy
// the field when an object is instantiated from another). Registration normally happens at
// start-up; main thread only.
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

    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        Factory create;
        std::map<std::string, FieldInfo, std::less<>> fields;
        const FieldInfo* FindField(std::string_view field) const;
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
