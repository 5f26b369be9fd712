#pragma once
// Uploads every error and exception logged on the main thread once the player is logged in,
// as one flat record to the version record's "logUrl", and sends start-up analytics steps
// with the device id and channel. Both go out through the network manager (reached through the
// two seams below, installed by the root). An upload never logs at error level and is never
// repeated; a line logged while a record is being handed over is not uploaded, nor is the
// network layer's failure line about the log address itself, so a failing upload cannot start
// another. Main thread only.

#include <chrono>
#include <cstdint>
#include <string>

#include "app/Seam.h"
#include "platform/engine/Debug.h"

class SendLogToServer {
public:
    static constexpr int64_t toUValue = 621355968000000000;

    struct LogItem {
        std::string uid;
        std::string channelId;
        std::string logType;
        std::string log;
        std::string version;
        std::string deviceModel;
        std::string dateTime;
        // "uid;<uid>;channelId;<...>;...;dateTime;<ms>"
        std::string ToRecordText() const;
    };

    // NetworkManager.SendAndroidData: a GET whose answer is ignored.
    static GameCore::Seam<void(const std::string& url)> androidDataSender;
    // NetworkManager.SendHttpPost_Json_CSharp: the record split at ";" into a JSON object, posted.
    static GameCore::Seam<void(const std::string& url, const std::string& data)> jsonPoster;

    static SendLogToServer* Instance();

    // With SDK login on, listens to the main thread's log lines (once; later calls do nothing).
    static void Init();
    void handleLogMessageReceived(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    static int64_t DateTimeToJavaLongTime(std::chrono::system_clock::time_point dateTime);
    // The analytics GET: ToServerAddr?param0=<device id>&param1=<channel>&param2=<step>; nothing
    // (an information line) while AppConst.ToServerAddr is empty.
    static void SetAnalytics(const std::string& step);
    // The analytics address for these values (inserted as they are).
    static std::string AnalyticsUrl(const std::string& deviceId, const std::string& channel, const std::string& step);

    // Stops listening (tests, a fresh engine).
    static void ResetForTests();

private:
    SendLogToServer() = default;
    bool uploading_ = false;
    bool lineFromMainThread_ = false;
    int listenerId_ = -1;
    int sinkId_ = -1;
};
