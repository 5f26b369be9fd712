#pragma once
// The classes bound into one Lua state and the userdata box that carries a bound object.
// A box holds the object's owning shared_ptr (dropped when Lua collects the box) and a pointer
// to the object as the box's class; base-class access walks `base` applying each upcast.
// Main thread only.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

namespace engine {
class Object;
}

namespace lua {

struct ClassInfo {
    std::string name;      // short name, as scripts see it in messages ("Button")
    std::string fullName;  // with its namespace ("GameLogic.Button")
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;                 // object pointer as `base`
    engine::Object* (*asEngineObject)(void*) = nullptr;  // set for engine objects
    // Set for polymorphic classes: the object's dynamic type, and its address as that type, so
    // an object carried as its base (a Value's ObjectRef) still crosses as what it really is.
    std::type_index (*dynamicType)(void*) = nullptr;
    void* (*mostDerived)(void*) = nullptr;
    int metatableRef = LUA_NOREF;
    int methodsRef = LUA_NOREF;
    int gettersRef = LUA_NOREF;
    int settersRef = LUA_NOREF;
    int classTableRef = LUA_NOREF;  // the table scripts see (static members)
    int staticGettersRef = LUA_NOREF;
    int staticSettersRef = LUA_NOREF;
    int constantsRef = LUA_NOREF;  // read-only static values
    int indexFunctionRef = LUA_NOREF;  // the __index function used once properties exist
    bool hasGetters = false;           // this class or a base has property getters
    // The text tostring() and print() give an object of this class (the pointer is one of
    // this class); empty: the name and the object's engine name or address.
    std::function<std::string(const void*)> toText;

    bool IsA(const ClassInfo* other) const;
    // The object pointer seen as `target`, or null when this class does not derive from it.
    void* UpcastTo(const ClassInfo* target, void* object) const;
};

struct ObjectBox {
    const ClassInfo* cls;
    void* object;
    std::shared_ptr<void> owner;
};

class ClassRegistry {
public:
    template <class T>
    static size_t KeyOf() {
        static const size_t key = nextKey_.fetch_add(1);
        return key;
    }

    template <class T>
    ClassInfo* Find() const {
        size_t key = KeyOf<T>();
        return key < byKey_.size() ? byKey_[key] : nullptr;
    }
    ClassInfo* Find(std::type_index type) const;

    template <class T>
    ClassInfo* Add() {
        return Add(KeyOf<T>(), typeid(T));
    }
    size_t Size() const { return all_.size(); }
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& info : all_) f(*info);
    }

private:
    ClassInfo* Add(size_t key, std::type_index type);

    static std::atomic<size_t> nextKey_;
    std::vector<std::unique_ptr<ClassInfo>> all_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::vector<ClassInfo*> byKey_;
};

// Pushes a new box for `object` (seen as `cls`) kept alive by `owner`.
void PushObjectBox(lua_State* L, const ClassInfo* cls, void* object, std::shared_ptr<void> owner);
// The box at `idx` when it is one of ours, else null. Leaves the stack as it was.
ObjectBox* ToObjectBox(lua_State* L, int idx);
// The object at `idx` seen as `cls`; null when it is not a box of `cls` or a class derived from it.
void* ToObjectAs(lua_State* L, int idx, const ClassInfo* cls);
// The lightuserdata key under which a bound metatable holds its ClassInfo.
void* BoxMetatableKey();

}  // namespace lua
