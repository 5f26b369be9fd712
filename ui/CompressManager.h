#pragma once
// Re-encodes a local picture as JPEG until it fits a size limit: quality 50, then 5 lower at
// a time down to 0; the result is written over the output file atomically. Main thread only.

#include <functional>
#include <string>

#include "app/BehaviourSingleton.h"
#include "platform/engine/Routine.h"

namespace GameLogic {

class CompressManager : public GameCore::BehaviourSingleton<CompressManager> {
public:
    using Complete = std::function<void(bool success)>;

    // compressSize in KiB. `complete` (may be empty) hears the outcome once.
    void CompressPicture(int compressSize, std::string sourcePath, std::string outPath, Complete complete);
    const char* TypeName() const override { return "CompressManager"; }

private:
    engine::Routine Compress(int compressSize, std::string sourcePath, std::string outPath, Complete complete);
};

}  // namespace GameLogic
