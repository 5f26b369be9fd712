#pragma once
// The names the API reference gives C++ types: "int", "float", "string", "GameObject",
// "function(GameObject, int, int)", "list of float", and for functions their parameter lists.
// Enumerations read by their described name. Any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/ContentValue.h"

namespace engine {

// The class name without namespaces or template arguments' namespaces ("engine::Text" -> "Text").
std::string ShortTypeName(const std::type_info& type);
// The described name of an enumeration type, or its short C++ name.
std::string EnumerationTypeName(const std::type_info& type);

template <class T>
struct TypeText {
    static std::string Name() {
        using D = std::remove_cv_t<std::remove_reference_t<T>>;
        if constexpr (std::is_void_v<D>) {
            return "void";
        } else if constexpr (std::is_enum_v<D>) {
            return EnumerationTypeName(typeid(D));
        } else if constexpr (ContentValue<D>::kSupported) {
            return ContentValue<D>::TypeName();
        } else {
            return ShortTypeName(typeid(D));
        }
    }
};
template <>
struct TypeText<std::string_view> {
    static std::string Name() { return "string"; }
};
template <>
struct TypeText<const char*> {
    static std::string Name() { return "string"; }
};
template <class T>
struct TypeText<std::shared_ptr<T>> {
    static std::string Name() { return TypeText<T>::Name(); }
};
template <class T>
struct TypeText<T*> {
    static std::string Name() { return TypeText<T>::Name(); }
};
template <class T>
struct TypeText<std::optional<T>> {
    static std::string Name() { return TypeText<T>::Name() + "?"; }
};
template <class T>
struct TypeText<std::vector<T>> {
    static std::string Name() { return "list of " + TypeText<T>::Name(); }
};
template <class R, class... A>
struct TypeText<std::function<R(A...)>> {
    static std::string Name() {
        std::string text = "function(";
        ((text += TypeText<A>::Name() + ", "), ...);
        if constexpr (sizeof...(A) > 0) text.resize(text.size() - 2);
        return text + ")";
    }
};

// Parameter list and result of a callable: "(int, float) -> bool". `skipFirst` leaves out the
// object a method-like callable takes first.
template <class F>
struct CallableText;
// A lambda's call operator: its first parameter is the object when `skipFirst` says so.
template <class M>
struct CallOperatorText;
template <class R, class L, class... A>
struct CallOperatorText<R (L::*)(A...) const> {
    static std::string Text(bool skipFirst) { return CallableText<R (*)(A...)>::Text(skipFirst); }
};
template <class R, class L, class... A>
struct CallOperatorText<R (L::*)(A...)> : CallOperatorText<R (L::*)(A...) const> {};
template <class F>
struct CallableText {
    static std::string Text(bool skipFirst) { return CallOperatorText<decltype(&F::operator())>::Text(skipFirst); }
};
template <class R, class... A>
struct CallableText<R (*)(A...)> {
    static std::string Text(bool skipFirst) { return Join<A...>(skipFirst) + Result(); }
    template <class... P>
    static std::string Join(bool skipFirst) {
        std::vector<std::string> names{TypeText<P>::Name()...};
        if (skipFirst && !names.empty()) names.erase(names.begin());
        std::string text = "(";
        for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
        return text + ")";
    }
    static std::string Result() { return std::is_void_v<R> ? "" : " -> " + TypeText<R>::Name(); }
};
template <class R, class... A>
struct CallableText<R (*)(A...) noexcept> : CallableText<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallableText<R (C::*)(A...)> {
    static std::string Text(bool) { return CallableText<R (*)(A...)>::Text(false); }
};
template <class R, class C, class... A>
struct CallableText<R (C::*)(A...) const> : CallableText<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallableText<R (C::*)(A...) noexcept> : CallableText<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallableText<R (C::*)(A...) const noexcept> : CallableText<R (C::*)(A...)> {};

}  // namespace engine
