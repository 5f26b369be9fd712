#pragma once
// Binds a class to Lua from its `Describe(auto& d)`: the same declaration that feeds the
// prefab reader and the API reference, so a member scripts reach is one content reaches too.
// Each member becomes the binder's own typed entry (field, property, method...), so calls cost
// what hand-written bindings cost. Main thread only; bind before running scripts that use it.
//
//   lua::BindDescribed<LoopList>(state);

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <functional>
#include <vector>

#include "platform/engine/CatalogDescriber.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Value.h"
#include "platform/lua/Binder.h"

namespace lua {

template <class T>
class LuaDescriber {
public:
    explicit LuaDescriber(Binder& binder) : binder_(binder) {}

    template <class B = void>
    void Class(std::string_view fullName, std::string_view, engine::BaseTag<B> = {}) {
        const std::string name(fullName);
        const auto dot = name.rfind('.');
        if (dot != std::string::npos) {
            binder_.BeginNamespace(name.substr(0, dot));
            inNamespace_ = true;
        }
        className_ = dot == std::string::npos ? name : name.substr(dot + 1);
        builder_.emplace(binder_.template BeginClass<T, B>(className_));
    }
    // Adds to a class bound elsewhere (its tables, as scripts see them).
    void Extend(std::string_view fullName, std::string_view description) { Class(fullName, description); }

    void Finish() {
        if (builder_) builder_->EndClass();
        for (auto& add : namespaceEnumerations_) add();
        namespaceEnumerations_.clear();
        if (inNamespace_) binder_.EndNamespace();
        builder_.reset();
        inNamespace_ = false;
    }

    // An enumeration reads as a table of its value names: LoopList.loopListType.singleDir == 1.
    template <class E>
    void Enumeration(std::string_view name, std::string_view, const engine::Values<E>& values) {
        engine::ValueObject table;
        for (const auto& [valueName, value] : values.list) table.Set(valueName, engine::Value(static_cast<int64_t>(value)));
        builder_->AddConstant(std::string(name), engine::Value(std::move(table)));
    }
    template <class E>
    void NamespaceEnumeration(std::string_view name, std::string_view, const engine::Values<E>& values) {
        // Added once the class is closed: the binder takes namespace members between classes.
        namespaceEnumerations_.push_back([this, name = std::string(name), values] {
            engine::ValueObject table;
            for (const auto& [valueName, value] : values.list)
                table.Set(valueName, engine::Value(static_cast<int64_t>(value)));
            binder_.AddValue(name, engine::Value(std::move(table)));
        });
    }
    template <class... F>
    void Factory(std::string_view, F... fns) {
        builder_->AddFactory(fns...);
    }
    template <class F>
    void ToString(F fn) {
        builder_->SetToString(fn);
    }
    template <class M, class C>
    void Configured(std::string_view name, std::string_view, M C::*member) {
        builder_->AddField(std::string(name), member);
    }
    // A number limited to a range: a script's value outside it is an error, as in prefabs.
    template <class M, class C, class N>
    void Configured(std::string_view name, std::string_view, M C::*member, engine::Range<N> range) {
        std::string qualified = className_ + "." + std::string(name);
        builder_->AddProperty(
            std::string(name), [member](const T& self) -> M { return self.*member; },
            [member, range, qualified](T& self, M value) {
                if (!range.Holds(static_cast<double>(value)))
                    throw std::runtime_error("bad value for '" + qualified + "' (" + range.Expected() + ")");
                self.*member = value;
            });
    }
    template <class G, class S>
    void Configured(std::string_view name, std::string_view, G getter, S setter) {
        builder_->AddProperty(std::string(name), getter, setter);
    }
    template <class M, class C>
    void Field(std::string_view name, std::string_view, M C::*member) {
        builder_->AddField(std::string(name), member);
    }
    template <class G, class S>
    void Property(std::string_view name, std::string_view, G getter, S setter) {
        builder_->AddProperty(std::string(name), getter, setter);
    }
    template <class G>
    void ReadOnly(std::string_view name, std::string_view, G getter) {
        if constexpr (std::is_member_object_pointer_v<G>) {
            builder_->AddReadOnlyField(std::string(name), getter);
        } else {
            builder_->AddProperty(std::string(name), getter);
        }
    }
    template <class... F>
    void Method(std::string_view name, std::string_view, F... fns) {
        builder_->AddMethod(std::string(name), fns...);
    }
    template <class... F>
    void StaticFunction(std::string_view name, std::string_view, F... fns) {
        builder_->AddStaticFunction(std::string(name), fns...);
    }
    template <class M>
    void StaticField(std::string_view name, std::string_view, M* variable) {
        builder_->AddStaticField(std::string(name), variable);
    }
    template <class G, class S>
    void StaticProperty(std::string_view name, std::string_view, G getter, S setter) {
        builder_->AddStaticProperty(std::string(name), getter, setter);
    }
    template <class G>
    void StaticReadOnly(std::string_view name, std::string_view, G getter) {
        builder_->AddStaticProperty(std::string(name), getter);
    }
    template <class V>
    void Constant(std::string_view name, std::string_view, V value) {
        builder_->AddConstant(std::string(name), value);
    }
    // A widget event reads as an object kept alive by its widget: a script holding the event
    // keeps the widget's memory.
    template <class E, class C>
    void Event(std::string_view name, std::string_view, E C::*member) {
        builder_->AddProperty(std::string(name),
                              [member](std::shared_ptr<T> self) { return std::shared_ptr<E>(self, &((*self).*member)); });
    }
    template <class M, class C>
    void Callback(std::string_view name, std::string_view, M C::*member) {
        builder_->AddCallbackField(std::string(name), member);
    }

private:
    Binder& binder_;
    std::optional<ClassBuilder<T>> builder_;
    std::vector<std::function<void()>> namespaceEnumerations_;
    bool inNamespace_ = false;
    std::string className_;
};

// Describes T into the catalog (for the API reference) and binds it into `state`; with a
// Source, the members Source::Describe adds to T (an extension written in another folder).
template <class T, class Source = T>
void BindDescribed(State& state) {
    engine::DescribeClass<T, Source>();
    Binder binder(state);
    LuaDescriber<T> describer(binder);
    Source::Describe(describer);
    describer.Finish();
}

}  // namespace lua
