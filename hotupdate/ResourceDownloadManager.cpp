#include "hotupdate/ResourceDownloadManager.h"

#include "platform/engine/Debug.h"

namespace ResUpdate {

void ResourceDownloadManager::Reset() {
    engine::Debug::Log("[ResourceDownloadManager] Reset (stand-in)");
}

}  // namespace ResUpdate
