#pragma once
// One pending state change of a socket client, pushed by the network thread (or the main
// thread) and taken by the client's per-frame step.

#include <optional>
#include <string>

#include "network/NetworkStateType.h"

struct NetworkStateInfo {
    NetworkStateType type = NetworkStateType::Connected;
    std::optional<std::string> msg;
};
