#include "diagnostics/SendLogToServer.h"

#include <exception>

#include "app/AppConst.h"
#include "app/GameManager.h"
#include "hotupdate/VersionManager.h"
#include "platform/engine/Application.h"
#include "sdk/AndroidDeviceInfo.h"

GameCore::Seam<void(const std::string& url)> SendLogToServer::androidDataSender{"SendLogToServer.androidDataSender"};
GameCore::Seam<void(const std::string& url, const std::string& data)> SendLogToServer::jsonPoster{
    "SendLogToServer.jsonPoster"};

SendLogToServer* SendLogToServer::Instance() {
    static SendLogToServer* instance = new SendLogToServer();
    return instance;
}

std::string SendLogToServer::LogItem::ToRecordText() const {
    return "uid;" + uid + ";channelId;" + channelId + ";logType;" + logType + ";log;" + log + ";version;" + version +
           ";deviceModel;" + deviceModel + ";dateTime;" + dateTime;
}

int64_t SendLogToServer::DateTimeToJavaLongTime(std::chrono::system_clock::time_point dateTime) {
    // Ticks of 100 ns since 0001-01-01 (UTC), less the ticks up to 1970, in milliseconds.
    int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
                        dateTime.time_since_epoch())
                        .count() +
                    toUValue;
    return (ticks - toUValue) / 10'000;
}

void SendLogToServer::Init() {
    if (!GameLogic::AppConst::isSDKLogin) return;
    auto* self = Instance();
    if (self->listenerId_ >= 0) return;
    // Listeners also get worker threads' lines (later, on the main thread); a sink sees each
    // line on its own thread first, so it marks the ones written on the main thread.
    self->sinkId_ = engine::Debug::AddSink([self](engine::LogType, const std::string&) {
        if (engine::Debug::IsMainThread()) self->lineFromMainThread_ = true;
    });
    self->listenerId_ = engine::Debug::AddLogMessageListener(
        [self](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
            bool fromMain = self->lineFromMainThread_;
            self->lineFromMainThread_ = false;
            if (fromMain) self->handleLogMessageReceived(condition, stackTrace, type);
        });
}

void SendLogToServer::ResetForTests() {
    auto* self = Instance();
    if (self->listenerId_ >= 0) engine::Debug::RemoveLogMessageListener(self->listenerId_);
    if (self->sinkId_ >= 0) engine::Debug::RemoveSink(self->sinkId_);
    self->listenerId_ = self->sinkId_ = -1;
    self->uploading_ = self->lineFromMainThread_ = false;
}

void SendLogToServer::handleLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                               engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    if (uploading_) return;
    auto game = GameLogic::GameManager::Existing();
    std::string uid = game ? game->GetUid() : std::string();
    if (uid.empty()) return;
    uploading_ = true;
    try {
        // A private version manager reads the packaged record, as the analytics step does.
        GameLogic::VersionManager record;
        record.Initialize();
        std::string logUrl = record.GetVersionInfoStream("logUrl").value_or("");
        // The network layer's own failure line for the log address would start the next upload.
        if (!logUrl.empty() && condition.find(logUrl) == std::string::npos) {
            LogItem item{uid,
                         record.GetVersionInfoStream("subChannel").value_or(""),
                         std::to_string(static_cast<int>(type)),
                         condition + "\r\n" + stackTrace,
                         record.GetVersionInfoStream("version").value_or(""),
                         engine::Application::deviceModel(),
                         std::to_string(DateTimeToJavaLongTime(std::chrono::system_clock::now()))};
            jsonPoster(logUrl, item.ToRecordText());
        }
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("SendLogToServer: upload skipped: ") + e.what());
    }
    uploading_ = false;
}

std::string SendLogToServer::AnalyticsUrl(const std::string& deviceId, const std::string& channel,
                                          const std::string& step) {
    return GameLogic::AppConst::ToServerAddr + "?param0=" + deviceId + "&param1=" + channel + "&param2=" + step;
}

void SendLogToServer::SetAnalytics(const std::string& step) {
    // A deployment without a log server has no analytics address: "?param0=..." alone is no URL.
    if (GameLogic::AppConst::ToServerAddr.empty()) {
        engine::Debug::Log("SendLogToServer: no analytics address; step " + step + " not sent");
        return;
    }
    GameLogic::VersionManager record;
    record.Initialize();
    std::string deviceId;
    try {
        deviceId = SDK::AndroidDeviceInfo::Instance()->GetDeviceID();
    } catch (const std::exception& e) {
        // Without the Java side there is no device id; the step still goes out.
        engine::Debug::LogWarning(std::string("SendLogToServer: no device id: ") + e.what());
    }
    androidDataSender(AnalyticsUrl(deviceId, record.GetVersionInfoStream("channel").value_or(""), step));
}
