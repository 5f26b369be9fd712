#pragma once
// What the simulated Android side answers: per SDK method the answers it sends back (which
// callback, what text, after how many milliseconds), the payment class's answers, and the
// device facts. Read from a JSON file (described in the README); every key is optional and
// falls back to the defaults below, which log in as a test player. Any thread (a value type).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace android {

struct DeviceProfile {
    struct Answer {
        std::string callback;  // "InitCallback", "LoginCallback", ... on the SDK manager's object
        std::string data;      // "{orderID}" is replaced by the payment's order id
        int32_t delayMs = 0;
    };
    struct DeviceFacts {
        std::string brand = "Marlin";
        std::string model = "Simulated Phone";
        std::string systemVersion = "Android 13";
        std::string screenRatio = "16:9";
        std::string operatorName = "Marlin Mobile";
        std::string networkType = "WIFI";
        std::string localIpAddress = "127.0.0.1";
        std::string deviceId = "marlin-simulated-device";
        std::string imei = "000000000000000";
        std::string appName = "Marlin";
        std::string versionName = "1.0.0";
        int32_t versionCode = 1;
        std::string packageName = "com.marlin.sample";
        std::string battery = "100";
        std::string wifiInfo = "4|-50";
        int32_t notchHeight = 0;
        std::string clipboard;
    };
    struct Payment {
        bool initResult = true;
        std::string result = "0";  // "0" paid, "-1" failed, "-2" cancelled
        int32_t delayMs = 0;
    };

    std::map<std::string, std::vector<Answer>> answers;  // by Java method name ("Init", "Login", ...)
    bool isSupportExit = true;
    bool isCDKey = false;
    // Device facts come from this machine where Linux has them (DMI model, battery, network
    // type, local address); false keeps the profile's values only.
    bool useHostFacts = true;
    bool notchAvailable = true;
    DeviceFacts device;
    Payment payment;

    // The built-in profile: Init and Login succeed at once, as the player "test-player".
    static DeviceProfile Default();
    // Parses a profile; nullopt with the reason in *error when the text is not a JSON object
    // or a key has the wrong type. Keys left out keep the default.
    static std::optional<DeviceProfile> Parse(const std::string& json, std::string* error);
    static std::optional<DeviceProfile> Load(const std::string& path, std::string* error);
};

}  // namespace android
