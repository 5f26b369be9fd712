// Util: calling script functions by dotted name through the installed script caller.

#include <string>

#include "app/Util.h"

namespace GameLogic {
namespace {

Util::ScriptCaller& Caller() {
    static Util::ScriptCaller caller;
    return caller;
}

}  // namespace

void Util::SetScriptCaller(ScriptCaller caller) { Caller() = std::move(caller); }

void Util::CallMethod(std::string_view module, std::string_view func, const engine::ValueArray& args) {
    if (!Caller()) return;
    Caller()(std::string(module) + "." + std::string(func), args);
}

}  // namespace GameLogic
