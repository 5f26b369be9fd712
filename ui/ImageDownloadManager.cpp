#include "ui/ImageDownloadManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

void ImageDownloadManager::Reset() {
    engine::Debug::Log("[ImageDownloadManager] Reset (stand-in)");
}

}  // namespace GameLogic
