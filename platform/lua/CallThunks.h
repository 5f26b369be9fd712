#pragma once
// The C functions behind bound functions. A bound callable lives in a userdata upvalue (FnBox)
// with its qualified name; the thunk checks every argument first and reports a mismatch as
// "bad argument #n to 'Class.name' (number expected, got string)". The checking and the call
// run in a function that never raises a Lua error; only the outer thunk calls lua_error, with
// no C++ object alive in its frame. C++ exceptions from the callable become Lua errors with
// their message. Main thread only.

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "platform/lua/Stack.h"

namespace lua {

// Signature of function pointers, member function pointers and lambdas.
template <class F>
struct FunctionTraits : FunctionTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Self = void;
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Self = C;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...)> {};
template <class F>
struct CallableTraits {
    using Traits = FunctionTraits<decltype(&F::operator())>;
    using Result = typename Traits::Result;
    using Args = typename Traits::Args;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...) noexcept> : CallableTraits<R (*)(A...)> {};

struct FnBoxBase {
    std::string name;            // "Class.function", for messages
    const ClassInfo* cls;        // the class of `self` for methods, else null
    StateCore* core;
};

template <class F>
struct FnBox : FnBoxBase {
    F fn;
};

// Pushes "bad argument #n to 'name' (expected expected, got type)".
void PushArgError(lua_State* L, const std::string& name, int argNumber, const char* expected, int idx);
void PushSelfError(lua_State* L, const std::string& name, const char* expected, int idx);
void PushExceptionError(lua_State* L, const std::string& name, const char* what);

// One argument as the thunk holds it between fetching and the call: by value, or as a
// pointer for bound objects taken by reference.
template <class A>
struct Arg {
    using S = ArgStack<A>;
    using GetResult = decltype(S::Get(nullptr, nullptr, 0));
    static constexpr bool byRef = std::is_lvalue_reference_v<GetResult>;
    using Held = std::conditional_t<byRef, std::remove_reference_t<GetResult>*, std::remove_cvref_t<GetResult>>;

    static bool Fetch(lua_State* L, StateCore* core, int idx, Held& out) {
        if constexpr (requires { S::TryGet(L, core, idx, out); }) {
            return S::TryGet(L, core, idx, out);
        } else {
            if (!S::Is(L, core, idx)) return false;
            if constexpr (byRef) {
                out = &S::Get(L, core, idx);
            } else {
                out = S::Get(L, core, idx);
            }
            return true;
        }
    }
    static decltype(auto) Use(Held& held) {
        if constexpr (byRef) {
            return *held;
        } else {
            return std::move(held);
        }
    }
};

// Converts arguments A... at stack positions first.. into `held`; on a mismatch pushes the
// message (argument numbers start at 1) and returns false.
template <class... A, size_t... I>
bool FetchArgs(lua_State* L, const FnBoxBase& box, int first, std::tuple<typename Arg<A>::Held...>& held,
               std::index_sequence<I...>) {
    int failed = 0;
    (void)((Arg<A>::Fetch(L, box.core, first + static_cast<int>(I), std::get<I>(held)) ||
            (failed = static_cast<int>(I) + 1, false)) &&
           ...);
    if (!failed) return true;
    const char* expected = "value";
    ((static_cast<int>(I) + 1 == failed ? (void)(expected = ArgStack<A>::Expected(box.core)) : (void)0), ...);
    PushArgError(L, box.name, failed, expected, first + failed - 1);
    return false;
}

template <class... A, size_t... I>
bool ArgsMatch([[maybe_unused]] lua_State* L, [[maybe_unused]] StateCore* core, [[maybe_unused]] int first,
               std::index_sequence<I...>) {
    return (ArgStack<A>::Is(L, core, first + static_cast<int>(I)) && ...);
}

template <class R>
int PushResult(lua_State* L, StateCore* core, R&& result) {
    ArgStack<R>::Push(L, core, std::forward<R>(result));
    return 1;
}

// Static functions and free callables.
template <class F, class R, class... A>
struct StaticThunk {
    using Held = std::tuple<typename Arg<A>::Held...>;
    static int Run(lua_State* L) {
        auto* box = static_cast<FnBox<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
        try {
            Held held;
            if (!FetchArgs<A...>(L, *box, 1, held, std::index_sequence_for<A...>{})) return -1;
            return Invoke(L, *box, held, std::index_sequence_for<A...>{});
        } catch (const std::exception& e) {
            PushExceptionError(L, box->name, e.what());
        }
        return -1;
    }
    template <size_t... I>
    static int Invoke(lua_State* L, FnBox<F>& box, Held& held, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(box.fn, Arg<A>::Use(std::get<I>(held))...);
            return 0;
        } else {
            return PushResult<R>(L, box.core, std::invoke(box.fn, Arg<A>::Use(std::get<I>(held))...));
        }
    }
    static int Entry(lua_State* L) {
        int n = Run(L);
        return n < 0 ? lua_error(L) : n;
    }
    static bool Matches(lua_State* L, StateCore* core, int first, int count) {
        return count == static_cast<int>(sizeof...(A)) && ArgsMatch<A...>(L, core, first, std::index_sequence_for<A...>{});
    }
};

// The object at stack index 1 as `T`: fast when its metatable is the one in upvalue 2.
template <class T>
T* SelfAt(lua_State* L, const FnBoxBase& box) {
    if (lua_getmetatable(L, 1)) {
        bool exact = lua_rawequal(L, -1, lua_upvalueindex(2)) != 0;
        lua_pop(L, 1);
        if (exact) return static_cast<T*>(static_cast<ObjectBox*>(lua_touserdata(L, 1))->object);
        return static_cast<T*>(ToObjectAs(L, 1, box.cls));
    }
    return nullptr;
}

template <class T, class S>
decltype(auto) SelfArg(lua_State* L, T* self) {
    if constexpr (std::is_pointer_v<S>) {
        return self;
    } else if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<S>>, std::shared_ptr<T>>) {
        return std::shared_ptr<T>(ToObjectBox(L, 1)->owner, self);
    } else {
        return static_cast<T&>(*self);
    }
}

// Methods: `self` at index 1, arguments from 2. F is a member pointer (S = T&) or a callable
// whose first parameter is T&, T* or std::shared_ptr<T>.
template <class T, class F, class S, class R, class... A>
struct MethodThunk {
    using Held = std::tuple<typename Arg<A>::Held...>;
    static int Run(lua_State* L) {
        auto* box = static_cast<FnBox<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
        T* self = SelfAt<T>(L, *box);
        if (!self) {
            PushSelfError(L, box->name, box->cls->name.c_str(), 1);
            return -1;
        }
        try {
            Held held;
            if (!FetchArgs<A...>(L, *box, 2, held, std::index_sequence_for<A...>{})) return -1;
            return Invoke(L, *box, self, held, std::index_sequence_for<A...>{});
        } catch (const std::exception& e) {
            PushExceptionError(L, box->name, e.what());
        }
        return -1;
    }
    template <size_t... I>
    static int Invoke(lua_State* L, FnBox<F>& box, T* self, Held& held, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(box.fn, SelfArg<T, S>(L, self), Arg<A>::Use(std::get<I>(held))...);
            return 0;
        } else {
            return PushResult<R>(L, box.core, std::invoke(box.fn, SelfArg<T, S>(L, self), Arg<A>::Use(std::get<I>(held))...));
        }
    }
    static int Entry(lua_State* L) {
        int n = Run(L);
        return n < 0 ? lua_error(L) : n;
    }
    static bool Matches(lua_State* L, StateCore* core, int first, int count) {
        return count == static_cast<int>(sizeof...(A)) && ArgsMatch<A...>(L, core, first, std::index_sequence_for<A...>{});
    }
};

template <class F, class R, class ArgsTuple>
struct StaticThunkFor;
template <class F, class R, class... A>
struct StaticThunkFor<F, R, std::tuple<A...>> {
    using Type = StaticThunk<F, R, A...>;
};

template <class T, class F, class R, class ArgsTuple>
struct MethodThunkFor;
template <class T, class F, class R, class S, class... A>
struct MethodThunkFor<T, F, R, std::tuple<S, A...>> {
    using Type = MethodThunk<T, F, S, R, A...>;
};

// Member function pointers take `self` as T&; other callables name their self parameter first.
template <class T, class F, bool Member = std::is_member_function_pointer_v<F>>
struct MethodSignature {
    using Result = typename CallableTraits<F>::Result;
    using Args = typename CallableTraits<F>::Args;
};
template <class T, class F>
struct MethodSignature<T, F, true> {
    using Result = typename FunctionTraits<F>::Result;
    using Args = decltype(std::tuple_cat(std::declval<std::tuple<T&>>(), std::declval<typename FunctionTraits<F>::Args>()));
};

template <class F>
using StaticThunkOf = typename StaticThunkFor<F, typename CallableTraits<F>::Result, typename CallableTraits<F>::Args>::Type;

template <class T, class F>
using MethodThunkOf =
    typename MethodThunkFor<T, F, typename MethodSignature<T, F>::Result, typename MethodSignature<T, F>::Args>::Type;

// Pushes `fn` as a C closure running `entry`, with the FnBox as upvalue 1 and, for methods,
// the class metatable as upvalue 2.
template <class F>
void PushBoxedFunction(lua_State* L, StateCore* core, const ClassInfo* cls, std::string name, F fn, lua_CFunction entry) {
    void* mem = lua_newuserdata(L, sizeof(FnBox<F>));
    auto* box = new (mem) FnBox<F>{{std::move(name), cls, core}, std::move(fn)};
    (void)box;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, [](lua_State* S) {
        static_cast<FnBox<F>*>(lua_touserdata(S, 1))->~FnBox<F>();
        return 0;
    });
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    if (cls) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatableRef);
        lua_pushcclosure(L, entry, 2);
    } else {
        lua_pushcclosure(L, entry, 1);
    }
}

using OverloadMatcher = bool (*)(lua_State* L, StateCore* core, int first, int count);

// Pushes a closure choosing among the `count` closures on top of the stack (replacing them)
// by argument count and types; `first` is 1 for static functions and 2 for methods.
void PushOverloadSet(lua_State* L, StateCore* core, std::string name, std::vector<OverloadMatcher> matchers, int first);

}  // namespace lua
