#pragma once
// Re-encodes a local picture as JPEG until it fits a size limit: quality 50, then 5 lower at
// a time down to 0; the result is written over the output file atomically. Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "app/BehaviourSingleton.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace GameLogic {

class CompressManager : public GameCore::BehaviourSingleton<CompressManager> {
public:
    using Complete = std::function<void(bool success)>;

    // compressSize in KiB. `complete` (may be empty) hears the outcome once.
    void CompressPicture(int compressSize, std::string sourcePath, std::string outPath, Complete complete);
    const char* TypeName() const override { return "CompressManager"; }

    static void Describe(auto& d) {
        d.Class("GameLogic.CompressManager", "Re-encodes a local picture as JPEG until it fits a size limit",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the compressor, created on first use", [] { return CompressManager::Instance(); });
        d.Method("CompressPicture", "re-encodes sourcePath into outPath within compressSize KiB; f(ok) hears the outcome",
                 [](CompressManager& m, int size, std::string source, std::string out, engine::CallablePtr f) {
                     m.CompressPicture(size, std::move(source), std::move(out), [f](bool ok) {
                         if (f && f->IsValid()) f->Call({engine::Value(ok)});
                     });
                 });
    }

private:
    engine::Routine Compress(int compressSize, std::string sourcePath, std::string outPath, Complete complete);
};

}  // namespace GameLogic
