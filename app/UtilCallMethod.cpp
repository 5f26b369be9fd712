// Util: calling script functions by dotted name through the installed script caller.

#include <string>

#include "app/Util.h"

namespace GameLogic {

GameCore::Seam<void(const std::string& name, const engine::ValueArray& args)> Util::scriptCaller{"Util.scriptCaller"};

void Util::CallMethod(std::string_view module, std::string_view func, const engine::ValueArray& args) {
    if (!scriptCaller.IsFilled()) return;
    scriptCaller(std::string(module) + "." + std::string(func), args);
}

}  // namespace GameLogic
