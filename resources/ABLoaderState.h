#pragma once
// Life of a bundle loader: Wait (fresh from the pool) -> Loading (step-by-step open) ->
// Success / Failed -> Release (unloaded, back to the pool). A plain value; any thread.

#include <cstdint>

namespace ResMgr {

enum class ABLoaderState : int32_t {
    Wait = 0,
    Loading = 1,
    Success = 2,
    Failed = 3,
    Release = 4,
};

}  // namespace ResMgr
