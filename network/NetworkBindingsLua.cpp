// The networking classes' bindings in one call, and the script handler adapter they share.
#include "network/NetworkBindingsLua.h"

#include <stdexcept>

#include "platform/lua/FunctionRef.h"

namespace GameLogic {
namespace {

// Wraps a script function so that a failed call becomes a C++ exception instead of a false return.
class ThrowingScriptFunction : public engine::Callable {
public:
    explicit ThrowingScriptFunction(std::shared_ptr<lua::FunctionRef> function) : function_(std::move(function)) {}

    engine::Value Call(const engine::ValueArray& args) override {
        engine::ValueArray results;
        // Validity is checked only after the failure, to tell a closed state from an error raised
        // in the script.
        if (!function_->CallResults(args, results))
            throw std::runtime_error(function_->IsValid() ? "the script handler raised an error"
                                                          : "the script handler's state is closed");
        // Only the first result is passed on; a function returning nothing gives an empty Value.
        return results.empty() ? engine::Value() : results.front();
    }
    bool IsValid() const override { return function_->IsValid(); }
    bool Equals(const engine::Callable& other) const override {
        // Two wrappers are equal when their functions are, so a handler wrapped a second time
        // still matches the first; anything else is compared with the bare function.
        if (const auto* same = dynamic_cast<const ThrowingScriptFunction*>(&other)) return function_->Equals(*same->function_);
        return function_->Equals(other);
    }

private:
    std::shared_ptr<lua::FunctionRef> function_;
};

}  // namespace

engine::CallablePtr ScriptMessageHandler(std::shared_ptr<lua::FunctionRef> function) {
    if (!function) return nullptr;
    return std::make_shared<ThrowingScriptFunction>(std::move(function));
}

void RegisterNetworkLibrary(lua::State& state) {
    RegisterByteBufferBindings(state);
    RegisterSocketClientBindings(state);
    RegisterNetworkManagerBindings(state);
    RegisterWWWUtilsBindings(state);
}

}  // namespace GameLogic
