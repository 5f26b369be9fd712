#pragma once
// A file list that is walked by name: Take hands out (and removes) the first entry with a
// name, and Remaining gives what nobody took, in list order. Taking costs a hash lookup, so a
// check of tens of thousands of files stays linear. Main thread only.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

class ResourceFileList {
public:
    ResourceFileList() = default;
    explicit ResourceFileList(std::vector<ResourceFile> files);

    // The first remaining entry named exactly `name`, removed from the list; nullopt if none.
    std::optional<ResourceFile> Take(const std::string& name);
    std::vector<ResourceFile> Remaining() const;
    size_t RemainingCount() const { return remaining_; }

private:
    std::vector<ResourceFile> files_;
    std::vector<bool> taken_;
    std::unordered_map<std::string, std::deque<size_t>> byName_;  // indices not yet taken, in order
    size_t remaining_ = 0;
};

}  // namespace ResUpdate
