#include "app/LuaConst.h"

#include "platform/engine/Application.h"

void LuaConst::ResetToStartValues() {
    luaDir = engine::Application::dataPath() + "/Lua";
    hostLuaDir = engine::Application::dataPath() + "/LuaHost/Lua";
    osDir = "Android";
    luaResDir = engine::Application::persistentDataPath() + "/" + osDir + "/Lua";
    zbsDir = luaResDir + "/mobdebug/";
    openLuaSocket = true;
    openLuaDebugger = false;
}
