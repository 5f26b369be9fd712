#include "hotupdate/ResourceFileList.h"

namespace ResUpdate {

ResourceFileList::ResourceFileList(std::vector<ResourceFile> files)
    : files_(std::move(files)), taken_(files_.size(), false), remaining_(files_.size()) {
    byName_.reserve(files_.size());
    for (size_t i = 0; i < files_.size(); ++i) byName_[files_[i].fileName].push_back(i);
}

std::optional<ResourceFile> ResourceFileList::Take(const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end() || it->second.empty()) return std::nullopt;
    const size_t index = it->second.front();
    it->second.pop_front();
    taken_[index] = true;
    --remaining_;
    return files_[index];
}

std::vector<ResourceFile> ResourceFileList::Remaining() const {
    std::vector<ResourceFile> out;
    out.reserve(remaining_);
    for (size_t i = 0; i < files_.size(); ++i)
        if (!taken_[i]) out.push_back(files_[i]);
    return out;
}

}  // namespace ResUpdate
