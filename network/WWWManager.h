#pragma once
// The host of every one-call web request routine (WWWUtils), so that all of them can be
// stopped together. No state of its own. Main thread only.

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class WWWManager : public GameCore::BehaviourSingleton<WWWManager> {
public:
    const char* TypeName() const override { return "WWWManager"; }
};

}  // namespace GameLogic
