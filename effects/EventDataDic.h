#pragma once
// The events of one animator state, the state known by its full-path hash.

#include <vector>

#include "effects/MsgEvent.h"

struct EventDataDic {
    int stateHash = 0;
    std::vector<MsgEvent> eventList;
};
