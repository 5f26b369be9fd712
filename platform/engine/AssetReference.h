#pragma once
// How a member holding an asset (a clip, a mixer group, a controller) crosses as a Value: the
// asset object itself, or null. Prefabs cannot name assets by path, so such members are set
// from scripts or copied by Instantiate; the asset's header declares the crossing:
//
//   template <>
//   struct ContentValue<std::shared_ptr<AudioClip>> : AssetReference<AudioClip> {};
//
// Main thread only, like the objects.

#include <memory>
#include <string>

#include "platform/engine/ContentValue.h"
#include "platform/engine/TypeText.h"

namespace engine {

template <class A>
struct AssetReference {
    static constexpr bool kSupported = true;
    static constexpr bool kReference = false;
    static std::string TypeName() { return ShortTypeName(typeid(A)); }
    static bool From(const Value& v, std::shared_ptr<A>& out, std::string* why) {
        if (v.IsNull()) return (out = nullptr, true);
        auto asset = v.IsRef() ? v.AsRef().template As<A>() : nullptr;
        if (!asset) return (*why = "a " + TypeName() + " or null expected", false);
        out = std::move(asset);
        return true;
    }
    static Value To(const std::shared_ptr<A>& asset) { return asset ? Value::FromObject(asset) : Value(); }
};

}  // namespace engine
