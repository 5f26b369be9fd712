// Lua binding of App, the composition root: its manager properties (those whose classes are
// bound; the others cross as opaque references until their bindings exist), start-up,
// restart and script messages.
#include "app/ConfigManager.h"
#include "app/GameManager.h"
#include "app/ObjectPoolManager.h"
#include "client/App.h"
#include "client/ClientBindingsLua.h"
#include "diagnostics/BuglySdkManager.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/VersionManager.h"
#include "network/NetworkManager.h"
#include "platform/lua/LuaDescriber.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesManager.h"
#include "scripting/BindingRegistry.h"
#include "scripting/LuaManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SpeakManager.h"
#include "ui/CompressManager.h"
#include "ui/ImageDownloadManager.h"

void RegisterAppBindings(lua::State& state) {
    lua::BindDescribed<App>(state);
}
