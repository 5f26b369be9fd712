#pragma once
// The paths and switches the Lua bridge reads for itself: editor script folders, downloaded
// scripts, the remote debugger's files. Engine-derived values come from ResetToStartValues.
// Main thread only.

#include <string>

class LuaConst {
public:
    static inline std::string luaDir;     // engine data path + "/Lua": editor scripts
    static inline std::string bridgeLuaDir;  // engine data path + "/BridgeLua": the bridge's own scripts
    static inline std::string osDir = "Android";
    static inline std::string luaResDir;  // persistent-data path + "/Android/Lua": downloaded scripts
    static inline std::string zbsDir;     // luaResDir + "/mobdebug/"
    static inline bool openLuaSocket = true;
    static inline bool openLuaDebugger = false;

    static void ResetToStartValues();
};
