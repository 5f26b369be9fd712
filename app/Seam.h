#pragma once
// A seam: a slot in a lower layer that a higher layer fills at start-up, where the design makes
// a low piece call a high one (the core calling scripts by name, the game manager closing the
// socket layer). Declared once as a static object of the class that calls through it; the
// composition root installs every one (client/App::InstallSeams). Calling an empty seam does
// nothing and gives R{} (false, nullopt, ...); a fallback given at construction answers until
// something is installed. Main thread only.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "app/SeamBase.h"

namespace GameCore {

template <class Signature>
class Seam;

template <class R, class... Args>
class Seam<R(Args...)> final : public SeamBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Seam(std::string name, Function fallback = {})
        : SeamBase(std::move(name)), fallback_(std::move(fallback)) {}

    // Installs `fn`; an empty function empties the seam again (back to its fallback).
    void Install(Function fn) { installed_ = std::move(fn); }
    void Reset() { installed_ = nullptr; }
    // True when something other than the fallback was installed.
    bool IsInstalled() const { return static_cast<bool>(installed_); }
    bool IsFilled() const override { return installed_ || fallback_; }

    template <class... A>
    R operator()(A&&... args) const {
        // A copy, so a call that installs a new function does not destroy the running one.
        if (installed_) return Function(installed_)(std::forward<A>(args)...);
        if (fallback_) return fallback_(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    Function installed_;
    Function fallback_;
};

}  // namespace GameCore
