/*
 * Keeps one ClassInfo per bound C++ type and moves objects of those types in and out of Lua
 * userdata. A class can be found by type or by numeric key, and both lead to the same record.
 * PushObjectBox gives a box its class metatable, ToObjectBox recognises that metatable by a
 * private key, and ToObjectAs then walks the base chain to the wanted class.
 */
#include "platform/lua/ClassRegistry.h"

#include <new>

namespace lua {

namespace {
char boxKey;
}

std::atomic<size_t> ClassRegistry::nextKey_{0};

bool ClassInfo::IsA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == other) return true;
    }
    return false;
}

void* ClassInfo::UpcastTo(const ClassInfo* target, void* object) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == target) return object;
        if (!c->base) break;
        // A base subobject can sit at another address, so each step must convert the pointer
        // before the next class in the chain uses it.
        object = c->toBase(object);
    }
    return nullptr;
}

ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

ClassInfo* ClassRegistry::Add(size_t key, std::type_index type) {
    if (ClassInfo* existing = Find(type)) return existing;
    all_.push_back(std::make_unique<ClassInfo>());
    ClassInfo* info = all_.back().get();
    info->type = type;
    byType_.emplace(type, info);
    // Keys are shared by all registries in the process, so this one may meet key 7 first; the gaps
    // hold null, which reads as not bound.
    if (byKey_.size() <= key) byKey_.resize(key + 1, nullptr);
    byKey_[key] = info;
    return info;
}

void* BoxMetatableKey() { return &boxKey; }

void PushObjectBox(lua_State* L, const ClassInfo* cls, void* object, std::shared_ptr<void> owner) {
    void* mem = lua_newuserdata(L, sizeof(ObjectBox));
    new (mem) ObjectBox{cls, object, std::move(owner)};
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatableRef);
    lua_setmetatable(L, -2);
}

ObjectBox* ToObjectBox(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
    lua_pushlightuserdata(L, &boxKey);
    lua_rawget(L, -2);
    bool ours = lua_type(L, -1) == LUA_TLIGHTUSERDATA;
    lua_pop(L, 2);
    return ours ? static_cast<ObjectBox*>(lua_touserdata(L, idx)) : nullptr;
}

void* ToObjectAs(lua_State* L, int idx, const ClassInfo* cls) {
    ObjectBox* box = ToObjectBox(L, idx);
    if (!box || !box->object) return nullptr;
    return box->cls->UpcastTo(cls, box->object);
}

}  // namespace lua
