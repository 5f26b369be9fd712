#pragma once
// Re-encodes a local picture until it fits a size limit.
// Placeholder: picture re-encoding is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class CompressManager : public GameCore::BehaviourSingleton<CompressManager> {
public:
    const char* TypeName() const override { return "CompressManager"; }
};

}  // namespace GameLogic
