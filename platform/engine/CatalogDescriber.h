/*
 * Turns a class's static Describe into a ClassDescription and files it in ClassCatalog.
 * DescribeClass runs Read, which passes a fresh describer to Describe; the calls made there append
 * members to out_ through Add, many with type-erased accessors, and FillDefaults runs last. The
 * accessors capture member pointers and callables by value, so they outlive the describer, but
 * they take the object as void* and need a pointer that was a T* before the conversion.
 * Enumerations sit in a table shared by C++ type and must be described before the members that are
 * to carry their name.
 */
#pragma once
// Reads a class's `Describe(auto& d)` into a ClassDescription: names, kinds, types, one-line
// descriptions, defaults (read off a fresh object where one can be made), and Value access for
// every member that crosses as a value. The Lua binding reads the same Describe with its own
// describer (platform/lua/LuaDescriber.h). Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/engine/ClassCatalog.h"
#include "platform/engine/ClassDescription.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentValue.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/TypeText.h"

namespace engine {

// Enumerations by C++ type, shared by every class whose members use them.
const EnumerationDescription* DescribedEnumeration(std::type_index type);
// Describing the same type again overwrites its entry in place, so a pointer handed out earlier by
// DescribedEnumeration stays valid and shows the newer text.
void AddDescribedEnumeration(std::type_index type, const EnumerationDescription& enumeration);
// "name or number expected: Loop (0), singleDir (1)".
std::string EnumerationExpected(const EnumerationDescription& enumeration);

// Declared ahead of the describer because Class calls it for the base class; the default for
// Source may be given only on this first declaration.
template <class T, class Source = T>
const ClassDescription& DescribeClass();

template <class T>
class CatalogDescriber {
public:
    // T's members as `Source::Describe` declares them (Source is T but for an extension).
    template <class Source = T>
    static ClassDescription Read() {
        CatalogDescriber d;
        Source::Describe(d);
        // Must follow Describe, since it walks the members that call has added.
        d.FillDefaults();
        // out_ is a member of the local describer, not a local itself, so without the move the
        // whole description would be copied.
        return std::move(d.out_);
    }

    // Adds members to a class described in another folder, which keeps its own name and summary.
    void Extend(std::string_view fullName, std::string_view description) {
        // B stays void here, so an extension never names a base. If it reaches the catalog before
        // the class itself, the flag set next lets the class's own description and base replace
        // these later.
        Class(fullName, description);
        out_.extension = true;
    }

    template <class B = void>
    void Class(std::string_view fullName, std::string_view description, BaseTag<B> = {}) {
        out_.fullName = std::string(fullName);
        // Splits at the last dot: "engine.Color" gives name "Color" in namespace "engine", while
        // "LoopList" has no dot and becomes the whole name with an empty namespace.
        const auto dot = out_.fullName.rfind('.');
        out_.name = dot == std::string::npos ? out_.fullName : out_.fullName.substr(dot + 1);
        out_.nameSpace = dot == std::string::npos ? "" : out_.fullName.substr(0, dot);
        out_.description = std::string(description);
        if constexpr (!std::is_void_v<B>) {
            // The base first, so its members reach this class's prefab fields whatever the order
            // of registration.
            if constexpr (requires(CatalogDescriber<B>& base) { B::Describe(base); }) DescribeClass<B>();
            // Has to come after the base was described above, or the catalog lookup could miss it
            // and leave only the short type name.
            out_.base = BaseName<B>();
        }
        // The pointer is converted to T* before it becomes void*, matching the cast back in the
        // accessors. Passing a Component's address straight to them would be wrong wherever the
        // Component part does not start at the same address as T.
        if constexpr (std::is_base_of_v<Component, T>)
            out_.fromComponent = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    }

    template <class E>
    void Enumeration(std::string_view name, std::string_view description, const Values<E>& values) {
        EnumerationDescription e;
        e.name = std::string(name);
        e.description = std::string(description);
        for (const auto& [valueName, value] : values.list) e.values.emplace_back(valueName, static_cast<int64_t>(value));
        // Stored by C++ type as well as in this class, so members of other classes that use E can
        // find its names too.
        AddDescribedEnumeration(typeid(E), e);
        out_.enumerations.push_back(std::move(e));
    }

    // An enumeration scripts find in the class's namespace (engine.LogType) rather than in
    // the class table.
    template <class E>
    void NamespaceEnumeration(std::string_view name, std::string_view description, const Values<E>& values) {
        Enumeration(name, description, values);
        // Relies on Enumeration having just appended its entry at the back.
        out_.enumerations.back().inNamespace = true;
    }
    // "New(...)", also reached by calling the class table; each factory returns std::shared_ptr<T>.
    template <class... F>
    void Factory(std::string_view description, F...) {
        Add("New", MemberKind::StaticFunction, description, Signatures<F...>(false));
    }
    // The text tostring() gives an object (scripts only).
    template <class F>
    void ToString(F) {}

    template <class M, class C>
    void Configured(std::string_view name, std::string_view description, M C::*member) {
        AddData(name, MemberKind::Configured, description, member);
    }
    template <class M, class C, class N>
    void Configured(std::string_view name, std::string_view description, M C::*member, Range<N> range) {
        AddData(name, MemberKind::Configured, description, member);
        auto& m = out_.members.back();
        m.range = range.Text();
        // Wraps the setter AddData installed, which is copied into the capture before the
        // assignment replaces it. With a range of 0 to 100, a value of 150 fills *why and leaves
        // the member untouched; a value that is not a number skips the range test and is left to
        // the inner setter to judge.
        m.access.set = [set = m.access.set, range](void* self, const Value& v, std::string* why) {
            if (v.IsNumber() && !range.Holds(v.AsDouble())) {
                *why = range.Expected();
                return false;
            }
            return set(self, v, why);
        };
    }
    template <class G, class S>
    void Configured(std::string_view name, std::string_view description, G getter, S setter) {
        AddAccessors(name, MemberKind::Configured, description, getter, setter);
    }
    template <class M, class C>
    void Field(std::string_view name, std::string_view description, M C::*member) {
        AddData(name, MemberKind::Field, description, member);
    }
    template <class G, class S>
    void Property(std::string_view name, std::string_view description, G getter, S setter) {
        AddAccessors(name, MemberKind::Property, description, getter, setter);
    }
    template <class G>
    void ReadOnly(std::string_view name, std::string_view description, G getter) {
        using V = GetterValue<G>;
        // access.set stays empty for this kind, so code that writes members must test it before
        // calling.
        auto& m = Add(name, MemberKind::ReadOnly, description, TypeText<V>::Name());
        if constexpr (Crosses<V>() && std::is_invocable_v<G, const T&>) {
            m.access.get = [getter](const void* self) { return ToValue<V>(std::invoke(getter, *static_cast<const T*>(self))); };
        }
    }
    template <class... F>
    void Method(std::string_view name, std::string_view description, F... fns) {
        auto& m = Add(name, MemberKind::Method, description, Signatures<F...>(true));
        // Only a method with a single overload can be wired from content, as nothing here would
        // choose between several.
        if constexpr (sizeof...(F) == 1 && std::is_base_of_v<Component, T>) m.callFromContent = ContentCall(fns...);
    }
    template <class... F>
    void StaticFunction(std::string_view name, std::string_view description, F...) {
        Add(name, MemberKind::StaticFunction, description, Signatures<F...>(false));
    }
    template <class M>
    void StaticField(std::string_view name, std::string_view description, M* variable) {
        auto& m = Add(name, MemberKind::StaticField, description, TypeText<M>::Name());
        // A snapshot taken when the class is described; later writes to the variable do not show
        // in it.
        if constexpr (Crosses<M>()) m.defaultValue = ToValue<M>(*variable);
    }
    template <class G, class S>
    void StaticProperty(std::string_view name, std::string_view description, G, S) {
        using V = std::decay_t<std::invoke_result_t<G>>;
        // The getter serves only to deduce the type and is not called, so no default is recorded.
        // The member is listed under the same kind as a plain static field.
        Add(name, MemberKind::StaticField, description, TypeText<V>::Name());
    }
    template <class G>
    void StaticReadOnly(std::string_view name, std::string_view description, G) {
        using V = std::decay_t<std::invoke_result_t<G>>;
        // Listed as a constant, but without a value, because the getter is not run here.
        Add(name, MemberKind::Constant, description, TypeText<V>::Name());
    }
    template <class V>
    void Constant(std::string_view name, std::string_view description, V value) {
        auto& m = Add(name, MemberKind::Constant, description, TypeText<V>::Name());
        if constexpr (Crosses<V>()) m.defaultValue = ToValue<V>(value);
    }
    template <class E, class C>
    void Event(std::string_view name, std::string_view description, E C::*member) {
        auto& m = Add(name, MemberKind::Event, description, "event");
        if constexpr (std::is_base_of_v<Component, T>) {
            // The event's arguments are swallowed by the generic inner lambda. The reference cast
            // throws std::bad_cast if the component is not a T.
            m.addListener = [member](Component& c, std::function<void()> call) {
                (dynamic_cast<T&>(c).*member).AddListener([call = std::move(call)](auto&&...) { call(); });
            };
        }
    }
    template <class M, class C>
    void Callback(std::string_view name, std::string_view description, M C::*) {
        Add(name, MemberKind::Callback, description, TypeText<M>::Name());
    }

private:
    // What a getter returns; getters take the object as the binder lets them (const T&, or
    // std::shared_ptr<T> for one that hands out a part kept alive by its object). Only those
    // taking const T& give content access.
    template <class G>
    static auto GetterResult() {
        // The branch matters: naming invoke_result_t for a call the getter does not accept would
        // not compile. The type is wrapped in type_identity so that it can be passed back without
        // making a value of it.
        if constexpr (std::is_invocable_v<G, const T&>) {
            return std::type_identity<std::invoke_result_t<G, const T&>>{};
        } else {
            return std::type_identity<std::invoke_result_t<G, std::shared_ptr<T>>>{};
        }
    }
    // Decayed so that a getter returning const std::string& yields std::string, a type the setters
    // can declare a local of.
    template <class G>
    using GetterValue = std::decay_t<typename decltype(GetterResult<G>())::type>;

    template <class B>
    static std::string BaseName() {
        // A base described before its derived classes (bindings and registrations go base first).
        const auto* found = ClassCatalog::Find(ShortTypeName(typeid(B)));
        // The full name is what ClassCatalog::FindMember follows from class to base; the short one
        // is used when the catalog has no single match.
        return found ? found->fullName : ShortTypeName(typeid(B));
    }

    template <class V>
    static constexpr bool Crosses() {
        // Enumerations are tested first and cross as int64_t, so they need no ContentValue
        // specialisation of their own.
        return std::is_enum_v<V> || ContentValue<V>::kSupported;
    }
    template <class V>
    static Value ToValue(const V& v) {
        if constexpr (std::is_enum_v<V>) {
            return Value(static_cast<int64_t>(v));
        } else {
            return ContentValue<V>::To(v);
        }
    }
    template <class V>
    static bool FromValue(const Value& value, V& out, std::string* why) {
        if constexpr (std::is_enum_v<V>) {
            return EnumFromValue(value, out, why);
        } else {
            return ContentValue<V>::From(value, out, why);
        }
    }
    template <class E>
    static bool EnumFromValue(const Value& value, E& out, std::string* why) {
        const auto* e = DescribedEnumeration(typeid(E));
        std::optional<int64_t> number;
        if (value.IsString() && e) number = e->ValueOf(value.AsString());
        // With Loop (0) and singleDir (1) described, "singleDir" and 1 both give 1, while 2 is
        // refused. For an enumeration nobody described, names fail and any integer is accepted.
        // The lookup happens on each call, so a description added later still counts.
        if (value.IsInt() && (!e || e->NameOf(value.AsInt()))) number = value.AsInt();
        if (!number) {
            *why = e ? EnumerationExpected(*e) : "a number expected";
            return false;
        }
        out = static_cast<E>(*number);
        return true;
    }
    template <class V>
    static constexpr bool IsReference() {
        if constexpr (std::is_enum_v<V>) {
            return false;
        } else {
            return ContentValue<V>::kReference;
        }
    }

    MemberDescription& Add(std::string_view name, MemberKind kind, std::string_view description, std::string type) {
        MemberDescription m;
        m.name = std::string(name);
        m.kind = kind;
        m.description = std::string(description);
        m.type = std::move(type);
        out_.members.push_back(std::move(m));
        // Callers go on filling the member through this reference; members is a deque, so further
        // appends do not invalidate it.
        return out_.members.back();
    }

    template <class M>
    void NameEnumeration(MemberDescription& m) {
        if constexpr (std::is_enum_v<M>) {
            // Looked up once, while the member is being added: an enumeration described after it
            // leaves this name empty.
            if (const auto* e = DescribedEnumeration(typeid(M))) m.enumeration = e->name;
        }
    }

    template <class M, class C>
    void AddData(std::string_view name, MemberKind kind, std::string_view description, M C::*member) {
        // C may be a base of T, which lets a class describe inherited data; the accessors still
        // cast to T first.
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or a base");
        auto& m = Add(name, kind, description, TypeText<M>::Name());
        NameEnumeration<M>(m);
        if constexpr (Crosses<M>()) {
            m.access.reference = IsReference<M>();
            m.access.get = [member](const void* self) { return ToValue<M>(static_cast<const T*>(self)->*member); };
            m.access.set = [member](void* self, const Value& v, std::string* why) {
                // Parsed into a temporary so that a failed conversion leaves the object as it was.
                // This needs M to be default constructible.
                M parsed{};
                if (!FromValue<M>(v, parsed, why)) return false;
                static_cast<T*>(self)->*member = std::move(parsed);
                return true;
            };
        }
    }

    template <class G, class S>
    void AddAccessors(std::string_view name, MemberKind kind, std::string_view description, G getter, S setter) {
        using V = GetterValue<G>;
        auto& m = Add(name, kind, description, TypeText<V>::Name());
        NameEnumeration<V>(m);
        // A getter that takes std::shared_ptr<T> leaves both get and set empty, even though a
        // setter was given.
        if constexpr (Crosses<V>() && std::is_invocable_v<G, const T&>) {
            m.access.reference = IsReference<V>();
            m.access.get = [getter](const void* self) { return ToValue<V>(std::invoke(getter, *static_cast<const T*>(self))); };
            m.access.set = [setter](void* self, const Value& v, std::string* why) {
                V parsed{};
                if (!FromValue<V>(v, parsed, why)) return false;
                // The setter receives the getter's decayed type, so it must accept V whatever its
                // own parameter type is.
                std::invoke(setter, *static_cast<T*>(self), std::move(parsed));
                return true;
            };
        }
    }

    template <class... F>
    static std::string Signatures(bool skipFirst) {
        // Overloads are joined in the order given, as "first | second"; the separator is left out
        // while the text is still empty.
        std::string text;
        ((text += (text.empty() ? "" : " | ") + CallableText<F>::Text(skipFirst)), ...);
        return text;
    }

    // A method content may wire to a listener: no parameter, or one object parameter (the
    // object the content names, null when it names none).
    template <class F>
    static std::function<void(Component&, const Value&)> ContentCall(F fn) {
        // Tested first, so a callable that can run on the object alone ignores whatever argument
        // the content names.
        if constexpr (std::is_invocable_v<F, T&>) {
            return [fn](Component& c, const Value&) { std::invoke(fn, dynamic_cast<T&>(c)); };
        } else if constexpr (std::is_invocable_v<F, T&, std::shared_ptr<GameObject>>) {
            return [fn](Component& c, const Value& argument) {
                std::invoke(fn, dynamic_cast<T&>(c), argument.AsRef().template As<GameObject>());
            };
        } else {
            // An empty function marks a method content cannot call, for example one that requires
            // an int.
            return {};
        }
    }

    void FillDefaults() {
        // Other classes, such as Color, keep only the defaults set while their members were added.
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            // T's constructor runs on every Read, even when the catalog already has the class, and
            // a base is read again for each derived class described. Constructors of described
            // components therefore have to tolerate being run for an object that is only inspected
            // and dropped.
            auto fresh = std::make_shared<T>();
            for (auto& m : out_.members)
                if (m.access.get && !m.access.reference && !m.defaultValue) m.defaultValue = m.access.get(fresh.get());
        }
    }

    ClassDescription out_;
};

// Reads T's description (from Source::Describe, T's own unless it is an extension) into the
// catalog and returns the catalog's entry.
template <class T, class Source>
const ClassDescription& DescribeClass() {
    // A repeated call builds a full description again, but the catalog keeps its first entry and
    // takes only members and enumerations it lacks, so the returned reference stays the same.
    return ClassCatalog::Add(CatalogDescriber<T>::template Read<Source>());
}

}  // namespace engine
