#pragma once
// The single download queue of the application.
// Placeholder: the download queue is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace ResUpdate {

class ResourceDownloadManager : public GameCore::BehaviourSingleton<ResourceDownloadManager> {
public:
    void Reset();
    const char* TypeName() const override { return "ResourceDownloadManager"; }
};

}  // namespace ResUpdate
