#pragma once
// The result of a successful resource update: the new resource version and the server's
// "sdkLodingUrl" (absent when the server sent none); for a signed update also the accepted
// update record, kept with the version so that an older record is refused later. A plain
// value; any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace ResUpdate {

struct VersionPar {
    std::string version;
    std::optional<std::string> sdkLodingUrl;
    std::optional<uint64_t> updateSequence;   // signed updates only
    std::optional<std::string> updateRecord;  // the record file's text, signed updates only
};

}  // namespace ResUpdate
