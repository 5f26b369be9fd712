#include "diagnostics/SendLogToServer.h"

#include "platform/engine/Debug.h"

void SendLogToServer::SetAnalytics(const std::string& step) {
    engine::Debug::Log("[SendLogToServer] SetAnalytics (stand-in)");
    (void)step;
}

void SendLogToServer::Init() {
    engine::Debug::Log("[SendLogToServer] Init (stand-in)");
}

