/*
 * Turns mangled type names into dotted ones and keeps the list of reset functions that returns the
 * behaviour singletons to their unused state.
 */
#include "app/BehaviourSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace GameCore {
namespace {

// A function-local static is built on first use, so registration works even during static
// initialisation.
std::vector<void (*)()>& ResetFunctions() {
    static std::vector<void (*)()> functions;
    return functions;
}

}  // namespace

std::string DottedTypeName(const char* mangledName) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangledName;
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            // Skips the second colon of the pair.
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

void RegisterBehaviourSingletonReset(void (*reset)()) { ResetFunctions().push_back(reset); }

void ResetBehaviourSingletons() {
    for (auto reset : ResetFunctions()) reset();
}

}  // namespace GameCore
