#pragma once
// The device facts this Linux machine can tell: the model from DMI, the battery level from the
// power-supply class, the network type and local IPv4 address from the interfaces. Each is
// nullopt when the machine does not have it (no DMI, no battery, only loopback). Any thread.

#include <optional>
#include <string>

namespace android {

class HostDeviceFacts {
public:
    // `sysRoot` is "/sys" on a real machine; tests point it at a folder of their own.
    explicit HostDeviceFacts(std::string sysRoot = "/sys") : sysRoot_(std::move(sysRoot)) {}

    std::optional<std::string> Model() const;
    // The first battery's capacity in percent, as decimal text.
    std::optional<std::string> BatteryPercent() const;
    // "WIFI" when a wireless interface is up, else "ETHERNET" when another non-loopback one is.
    std::optional<std::string> NetworkType() const;
    std::optional<std::string> LocalIpv4Address() const;

private:
    std::optional<std::string> ReadTrimmed(const std::string& path) const;
    std::string sysRoot_;
};

}  // namespace android
