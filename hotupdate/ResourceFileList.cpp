/*
 * Indexes a file list by name and marks entries as taken instead of erasing them, so list
 * positions and returned pointers stay valid.
 */
#include "hotupdate/ResourceFileList.h"

namespace ResUpdate {

// The sizes are read from files_ after the move, which relies on files_ being declared before the
// other members.
ResourceFileList::ResourceFileList(std::vector<ResourceFile> files)
    : files_(std::move(files)), taken_(files_.size(), false), remaining_(files_.size()) {
    byName_.reserve(files_.size());
    for (size_t i = 0; i < files_.size(); ++i) {
        auto [it, added] = byName_.try_emplace(files_[i].fileName);
        if (added)
            it->second.first = i;
        else
            it->second.more.push_back(i);
    }
}

std::optional<ResourceFile> ResourceFileList::Take(const std::string& name) {
    const ResourceFile* entry = TakeEntry(name);
    if (!entry) return std::nullopt;
    return *entry;
}

const ResourceFile* ResourceFileList::TakeEntry(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    Indices& indices = it->second;
    // With three entries of one name, more holds two: taken 0 gives first, 1 and 2 give more[0]
    // and more[1], and 3 returns null.
    if (indices.taken > indices.more.size()) return nullptr;
    const size_t index = indices.taken == 0 ? indices.first : indices.more[indices.taken - 1];
    ++indices.taken;
    taken_[index] = true;
    --remaining_;
    return &files_[index];
}

std::vector<ResourceFile> ResourceFileList::Remaining() const {
    std::vector<ResourceFile> out;
    out.reserve(remaining_);
    for (size_t i = 0; i < files_.size(); ++i)
        if (!taken_[i]) out.push_back(files_[i]);
    return out;
}

}  // namespace ResUpdate
