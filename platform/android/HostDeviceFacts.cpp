/*
 * Answers each fact by reading small text files below sysRoot_ or by walking the interface list
 * from getifaddrs. Nothing is cached, so every call looks at the machine again. A file that is
 * missing, unreadable or blank counts as absent, and a failed getifaddrs looks like a machine
 * without interfaces.
 */
#include "platform/android/HostDeviceFacts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace android {

namespace {

std::string Trim(std::string text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // For " 85\n" first is 1 and the last non-space is at 2, so 2 - 1 + 1 = 2 characters remain.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Owns the getifaddrs list and frees it at scope end, also on an early return; a copy would free
// it twice, hence the deleted copies.
struct InterfaceList {
    ifaddrs* head = nullptr;
    InterfaceList() {
        if (getifaddrs(&head) != 0) head = nullptr;
    }
    ~InterfaceList() {
        if (head) freeifaddrs(head);
    }
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;
};

bool IsUsableIpv4(const ifaddrs* entry) {
    // ifa_addr can be null for an interface without an address, so it is tested before the family
    // is read.
    return entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) &&
           !(entry->ifa_flags & IFF_LOOPBACK);
}

}  // namespace

std::optional<std::string> HostDeviceFacts::ReadTrimmed(const std::string& path) const {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = Trim(std::move(text));
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> HostDeviceFacts::Model() const {
    return ReadTrimmed(sysRoot_ + "/class/dmi/id/product_name");
}

std::optional<std::string> HostDeviceFacts::BatteryPercent() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(sysRoot_ + "/class/power_supply", ec);
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        auto type = ReadTrimmed((entry.path() / "type").string());
        if (!type || *type != "Battery") continue;
        auto capacity = ReadTrimmed((entry.path() / "capacity").string());
        // ReadTrimmed gives no empty text, so passing this test means at least one digit;
        // otherwise the search goes on to the next supply.
        if (capacity && capacity->find_first_not_of("0123456789") == std::string::npos) return capacity;
    }
    return std::nullopt;
}

std::optional<std::string> HostDeviceFacts::NetworkType() const {
    InterfaceList interfaces;
    bool wired = false;
    for (auto* entry = interfaces.head; entry; entry = entry->ifa_next) {
        if (!IsUsableIpv4(entry)) continue;
        std::error_code ec;
        if (std::filesystem::exists(sysRoot_ + "/class/net/" + entry->ifa_name + "/wireless", ec)) return "WIFI";
        // Only remembered, since a wireless interface later in the list still wins.
        wired = true;
    }
    if (wired) return "ETHERNET";
    return std::nullopt;
}

std::optional<std::string> HostDeviceFacts::LocalIpv4Address() const {
    InterfaceList interfaces;
    for (auto* entry = interfaces.head; entry; entry = entry->ifa_next) {
        if (!IsUsableIpv4(entry)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) return std::string(text);
    }
    return std::nullopt;
}

}  // namespace android
