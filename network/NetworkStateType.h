#pragma once
// Connection-state changes a socket client reports to the scripts, one per frame.

#include <cstdint>

enum class NetworkStateType : int32_t {
    Connected = 0,
    ConnectFail = 1,
    Reconnected = 2,
    ReconnectFail = 3,
    Exception = 4,
    Disconnect = 5,
};
