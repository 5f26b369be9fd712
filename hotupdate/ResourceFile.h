#pragma once
// One entry of a file list: a file of the data directory by its "/"-separated name, with its
// file digest (16 upper-case hexadecimal digits) and byte count. A plain value; any thread.

#include <cstdint>
#include <string>

namespace ResUpdate {

struct ResourceFile {
    int32_t id = 0;  // assigned by the publisher; not consulted by the update
    std::string fileName;
    std::string crc;
    int64_t size = 0;

    // "id:{0},fileName:{1},crc:{2},size:{3}".
    std::string ToString() const;
    bool operator==(const ResourceFile&) const = default;
};

}  // namespace ResUpdate
