#pragma once
// One logical resource of the path table: its name, source extension, source folder and the
// bundle that holds it (the two indices point into the table's shared name lists).
// A plain value; any thread may copy it.

#include <cstdint>
#include <string>
#include <utility>

namespace ResMgr {

struct ResPathInfo {
    std::string resName;
    std::string extension;
    int32_t resPathIndex = 0;
    int32_t resAbNameIndex = 0;

    ResPathInfo() = default;
    ResPathInfo(std::string resName, std::string resNameExt, int32_t resPathIndex, int32_t resAbNameIndex)
        : resName(std::move(resName)),
          extension(std::move(resNameExt)),
          resPathIndex(resPathIndex),
          resAbNameIndex(resAbNameIndex) {}

    bool operator==(const ResPathInfo&) const = default;
};

}  // namespace ResMgr
