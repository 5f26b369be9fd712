#pragma once
// Placeholder, replaced by the flow work: the resource update is not built on this branch; the
// download manager's Reset needs only its Reset (which drops the update's listener). Main thread.

#include "app/BehaviourSingleton.h"

namespace ResUpdate {

class ResourcesUpdateManager : public GameCore::BehaviourSingleton<ResourcesUpdateManager> {
public:
    const char* TypeName() const override { return "ResourcesUpdateManager"; }
    // Drops the update's state listener (none exists in this placeholder).
    void Reset() {}
};

}  // namespace ResUpdate
