/*
 * Collects dump requests in the order given, parsed by SnapshotSchedule, and leaves the frame
 * timing to its shared writer, with ObjectTreeDump::Write as the action.
 */
#include "tools/marlin/DumpSchedule.h"

#include "tools/marlin/ObjectTreeDump.h"

namespace marlin_cli {

bool DumpSchedule::Add(const std::string& text, std::string* error) {
    auto request = SnapshotSchedule::Parse(text, error, "FILE.json");
    if (!request) return false;
    requests_.push_back(std::move(*request));
    return true;
}

void DumpSchedule::Install() const { SnapshotSchedule::InstallWriter(requests_, "dump", &ObjectTreeDump::Write); }

}  // namespace marlin_cli
