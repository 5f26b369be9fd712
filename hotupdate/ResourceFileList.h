#pragma once
// A file list that is walked by name: Take hands out (and removes) the first entry with a
// name, and Remaining gives what nobody took, in list order. Taking costs a hash lookup, so a
// check of tens of thousands of files stays linear. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

class ResourceFileList {
public:
    ResourceFileList() = default;
    explicit ResourceFileList(std::vector<ResourceFile> files);
    // Movable only: the index refers to the names held in files_.
    ResourceFileList(ResourceFileList&&) = default;
    ResourceFileList& operator=(ResourceFileList&&) = default;
    ResourceFileList(const ResourceFileList&) = delete;
    ResourceFileList& operator=(const ResourceFileList&) = delete;

    // The first remaining entry named exactly `name`, removed from the list; nullopt if none.
    std::optional<ResourceFile> Take(const std::string& name);
    // The same without a copy: the entry stays owned by the list (null if none).
    const ResourceFile* TakeEntry(const std::string& name);
    std::vector<ResourceFile> Remaining() const;
    // Calls `visit` for each entry nobody took, in list order, without copying them.
    template <typename Visit>
    void ForEachRemaining(Visit&& visit) const {
        for (size_t i = 0; i < files_.size(); ++i)
            if (!taken_[i]) visit(files_[i]);
    }
    size_t RemainingCount() const { return remaining_; }

private:
    std::vector<ResourceFile> files_;
    std::vector<bool> taken_;
    // The indices of one name in list order; almost every name has one, kept without allocating.
    struct Indices {
        size_t first = 0;
        std::vector<size_t> more;
        size_t taken = 0;  // how many of them Take handed out
    };
    std::unordered_map<std::string_view, Indices> byName_;  // keys view the names in files_
    size_t remaining_ = 0;
};

}  // namespace ResUpdate
