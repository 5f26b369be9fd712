/*
 * Fills the Lua paths from the engine's folders; osDir must be set before luaResDir, and luaResDir
 * before zbsDir, which build on them.
 */
#include "app/LuaConst.h"

#include "platform/engine/Application.h"

void LuaConst::ResetToStartValues() {
    luaDir = engine::Application::dataPath() + "/Lua";
    bridgeLuaDir = engine::Application::dataPath() + "/BridgeLua";
    osDir = "Android";
    luaResDir = engine::Application::persistentDataPath() + "/" + osDir + "/Lua";
    zbsDir = luaResDir + "/mobdebug/";
    openLuaSocket = true;
    openLuaDebugger = false;
}
