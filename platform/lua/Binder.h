#pragma once
// Binds C++ classes into a State. Classes go into namespace tables ("GameLogic.Util") and, when
// the name is still free, also into a short global ("Util"). A class offers static functions,
// fields and properties on its table, and instance methods, fields, properties and callback
// fields on objects; objects are userdata holding a std::shared_ptr (Lua's collector drops the
// reference). A class may derive from one bound class (registered first): its objects pass
// where the base is expected and see the base's members. Several callables under one name form
// an overload set chosen by argument count and types. Enums become tables of constants.
// Objects compare equal with == when they are the same C++ object; IsNull(obj) is true for nil
// and destroyed engine objects. Main thread only; bind before running scripts that use it.
//
//   lua::Binder(state).BeginNamespace("GameLogic")
//       .BeginClass<Util>("Util").AddStaticFunction("Random", &Util::Random).EndClass()
//       .BeginClass<Button, Component>("Button").AddProperty("text", &Button::text, &Button::SetText)
//           .AddCallbackField("onClick", &Button::onClick).EndClass()
//       .EndNamespace();

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "platform/lua/CallThunks.h"
#include "platform/lua/CallbackField.h"
#include "platform/lua/State.h"

namespace lua {

// A raw view of one argument, for setters that interpret the Lua value themselves.
struct RawArg {
    lua_State* L;
    StateCore* core;
    int idx;
};
template <>
struct Stack<RawArg> {
    static bool Is(lua_State*, StateCore*, int) { return true; }
    static RawArg Get(lua_State* L, StateCore* core, int idx) { return RawArg{L, core, idx}; }
    static const char* Expected(StateCore*) { return "value"; }
};
template <>
struct Stack<CallbackHandle> {
    static void Push(lua_State* L, StateCore*, const CallbackHandle& h) { PushCallbackHandle(L, h); }
};

class Binder;

// "Name(a, b, c)" with each number in its shortest exact form: the text of value types.
std::string ValueText(const char* name, std::initializer_list<float> parts);

template <class T>
class ClassBuilder {
public:
    ClassBuilder(Binder& binder, ClassInfo* cls, int classTable, int staticGetters, int staticSetters)
        : binder_(binder), cls_(cls), classTable_(classTable), staticGetters_(staticGetters), staticSetters_(staticSetters) {}

    // Static functions: plain functions, lambdas. Several make an overload set.
    template <class... F>
    ClassBuilder& AddStaticFunction(const std::string& name, F... fns) {
        PushStaticSet(name, fns...);
        SetIn(classTable_, name);
        return *this;
    }
    // The text form of an object for tostring() and print(): fn(const T&) -> std::string,
    // for instance "Vector3(1, 2, 3)". Derived classes without their own use it too.
    template <class F>
    ClassBuilder& SetToString(F fn) {
        cls_->toText = [fn](const void* object) { return fn(*static_cast<const T*>(object)); };
        return *this;
    }
    // Instance methods: member function pointers, or callables taking T&, T* or shared_ptr<T> first.
    template <class... F>
    ClassBuilder& AddMethod(const std::string& name, F... fns) {
        PushMethodSet(name, fns...);
        SetIn(cls_->methodsRef, name);
        return *this;
    }
    template <class G>
    ClassBuilder& AddProperty(const std::string& name, G getter) {
        PushMethod(name, getter);
        SetIn(cls_->gettersRef, name);
        UseIndexFunction();
        return *this;
    }
    template <class G, class S>
    ClassBuilder& AddProperty(const std::string& name, G getter, S setter) {
        AddProperty(name, getter);
        PushMethod(name, setter);
        SetIn(cls_->settersRef, name);
        return *this;
    }
    template <class M, class C>
    ClassBuilder& AddField(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        return AddProperty(
            name, [member](const T& self) -> M { return self.*member; },
            [member](T& self, M value) { self.*member = std::move(value); });
    }
    template <class M, class C>
    ClassBuilder& AddReadOnlyField(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        return AddProperty(name, [member](const T& self) -> M { return self.*member; });
    }
    template <class M, class C>
    ClassBuilder& AddCallbackField(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        const CallbackOpsTable* ops = CallbackOpsFor<M>();
        std::string qualified = cls_->name + "." + name;
        return AddProperty(
            name,
            [member, ops](std::shared_ptr<T> self) {
                void* field = &((*self).*member);
                return CallbackHandle{std::move(self), field, ops};
            },
            [member, ops, qualified](T& self, RawArg value) {
                std::string error = AssignCallbacks(value.L, *value.core, &(self.*member), ops, value.idx);
                if (!error.empty()) throw std::runtime_error("bad value for '" + qualified + "' (" + error + ")");
            });
    }
    template <class G>
    ClassBuilder& AddStaticProperty(const std::string& name, G getter) {
        PushStaticSet(name, getter);
        SetIn(staticGetters_, name);
        return *this;
    }
    template <class G, class S>
    ClassBuilder& AddStaticProperty(const std::string& name, G getter, S setter) {
        AddStaticProperty(name, getter);
        PushStaticSet(name, setter);
        SetIn(staticSetters_, name);
        return *this;
    }
    template <class M>
    ClassBuilder& AddStaticField(const std::string& name, M* variable) {
        return AddStaticProperty(
            name, [variable]() -> M { return *variable; }, [variable](M value) { *variable = std::move(value); });
    }
    // A read-only static value: assigning it from a script is an error.
    template <class V>
    ClassBuilder& AddConstant(const std::string& name, V value) {
        ArgStack<V>::Push(L(), core(), value);
        SetIn(cls_->constantsRef, name);
        return *this;
    }
    // "New(...)" and calling the class table create an object: std::make_shared<T>(args...).
    template <class... A>
    ClassBuilder& AddConstructor() {
        return AddFactory([](A... args) { return std::make_shared<T>(std::move(args)...); });
    }
    // Factories under "New" (several make an overload set); each returns std::shared_ptr<T>.
    template <class... F>
    ClassBuilder& AddFactory(F... fns) {
        AddStaticFunction("New", fns...);
        SetCallToNew();
        return *this;
    }
    Binder& EndClass() { return binder_; }

private:
    lua_State* L() const;
    StateCore* core() const;
    void SetIn(int tableRef, const std::string& name);
    void SetCallToNew();
    void UseIndexFunction();
    std::string Qualified(const std::string& name) const { return cls_->name + "." + name; }

    template <class F>
    void PushStatic(const std::string& name, F fn) {
        PushBoxedFunction(L(), core(), nullptr, Qualified(name), std::move(fn), &StaticThunkOf<F>::Entry);
    }
    template <class F>
    void PushMethod(const std::string& name, F fn) {
        PushBoxedFunction(L(), core(), cls_, Qualified(name), std::move(fn), &MethodThunkOf<T, F>::Entry);
    }
    template <class... F>
    void PushStaticSet(const std::string& name, F... fns) {
        (PushStatic(name, fns), ...);
        if constexpr (sizeof...(F) > 1) {
            PushOverloadSet(L(), core(), Qualified(name), {&StaticThunkOf<F>::Matches...}, 1);
        }
    }
    template <class... F>
    void PushMethodSet(const std::string& name, F... fns) {
        (PushMethod(name, fns), ...);
        if constexpr (sizeof...(F) > 1) {
            PushOverloadSet(L(), core(), Qualified(name), {&MethodThunkOf<T, F>::Matches...}, 2);
        }
    }

    Binder& binder_;
    ClassInfo* cls_;
    int classTable_;
    int staticGetters_;
    int staticSetters_;
};

class Binder {
public:
    // Binds into `state`, which must be open; starts at the global namespace.
    explicit Binder(State& state);
    ~Binder();
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    // Enters (creating when needed) a namespace table below the current one; dots nest.
    Binder& BeginNamespace(const std::string& name);
    Binder& EndNamespace();

    template <class T, class Base = void>
    ClassBuilder<T> BeginClass(const std::string& name) {
        const ClassInfo* base = nullptr;
        void* (*toBase)(void*) = nullptr;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
            base = core_->classes.Find<Base>();
            toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        engine::Object* (*asObject)(void*) = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            asObject = [](void* p) -> engine::Object* { return static_cast<T*>(p); };
        }
        ClassInfo* cls = core_->classes.Add<T>();
        if constexpr (std::is_polymorphic_v<T>) {
            cls->dynamicType = [](void* p) { return std::type_index(typeid(*static_cast<T*>(p))); };
            cls->mostDerived = [](void* p) { return dynamic_cast<void*>(static_cast<T*>(p)); };
        }
        BeginClassTables(cls, name, base, toBase, asObject);
        return ClassBuilder<T>(*this, cls, cls->classTableRef, cls->staticGettersRef, cls->staticSettersRef);
    }

    // A function in the current namespace table (overloads allowed).
    template <class... F>
    Binder& AddFunction(const std::string& name, F... fns) {
        (PushBoxedFunction(L(), core_.get(), nullptr, Qualified(name), fns, &StaticThunkOf<F>::Entry), ...);
        if constexpr (sizeof...(F) > 1) {
            PushOverloadSet(L(), core_.get(), Qualified(name), {&StaticThunkOf<F>::Matches...}, 1);
        }
        SetInNamespace(name);
        return *this;
    }
    Binder& AddRawFunction(const std::string& name, lua_CFunction fn);
    template <class E>
    Binder& AddEnum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
        lua_createtable(L(), 0, static_cast<int>(values.size()));
        for (const auto& [key, value] : values) {
            lua_pushnumber(L(), static_cast<lua_Number>(static_cast<int64_t>(value)));
            lua_setfield(L(), -2, key);
        }
        SetInNamespace(name);
        return *this;
    }

    // A value (a table of constants, say) in the current namespace table.
    Binder& AddValue(const std::string& name, const engine::Value& value) {
        Stack<engine::Value>::Push(L(), core_.get(), value);
        SetInNamespace(name);
        return *this;
    }

    lua_State* L() const { return core_->L(); }
    StateCore* core() const { return core_.get(); }

private:
    void BeginClassTables(ClassInfo* cls, const std::string& name, const ClassInfo* base, void* (*toBase)(void*),
                          engine::Object* (*asObject)(void*));
    // Stores the value on top of the stack in the current namespace (and as a short global).
    void SetInNamespace(const std::string& name);
    std::string Qualified(const std::string& name) const;

    std::shared_ptr<StateCore> core_;
    struct Namespace {
        std::string fullName;
        int ref;
        bool opensCall;  // first level entered by one BeginNamespace call
    };
    std::vector<Namespace> namespaces_;
};

template <class T>
lua_State* ClassBuilder<T>::L() const {
    return binder_.L();
}
template <class T>
StateCore* ClassBuilder<T>::core() const {
    return binder_.core();
}
void SetInTable(lua_State* L, int tableRef, const std::string& name);
void SetClassCallToNew(lua_State* L, int classTableRef);
template <class T>
void ClassBuilder<T>::SetIn(int tableRef, const std::string& name) {
    SetInTable(L(), tableRef, name);
}
template <class T>
void ClassBuilder<T>::SetCallToNew() {
    SetClassCallToNew(L(), classTable_);
}
void UseClassIndexFunction(lua_State* L, StateCore& core, ClassInfo* cls);
template <class T>
void ClassBuilder<T>::UseIndexFunction() {
    UseClassIndexFunction(L(), *core(), cls_);
}

}  // namespace lua
