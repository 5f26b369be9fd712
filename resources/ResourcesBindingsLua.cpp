// The resources classes' bindings in one call.
#include "resources/ResourcesBindingsLua.h"

#include "resources/AssetBundleManager.h"

namespace GameLogic {

void RegisterResourcesLibrary(lua::State& state) {
    // Scripts reach no loader member, but the API reference lists the type prefabs may hold.
    ResMgr::AssetBundleManager::RegisterLoaderComponent();
    RegisterResourcesManagerBindings(state);
}

}  // namespace GameLogic
