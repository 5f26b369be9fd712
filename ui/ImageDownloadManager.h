#pragma once
// Queued picture downloads for UI images with an in-memory cache.
// Placeholder: the picture download and its cache is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class ImageDownloadManager : public GameCore::BehaviourSingleton<ImageDownloadManager> {
public:
    void Reset();
    const char* TypeName() const override { return "ImageDownloadManager"; }
};

}  // namespace GameLogic
