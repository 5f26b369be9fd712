/*
 * Turns texts of the form FRAME:FILE into requests and writes the files when their frames end.
 * Parse only checks and splits a text; nothing happens until Install hands the stored requests to
 * InstallWriter, which adds one end-of-frame hook for all of them. The writer and label are
 * parameters, so the same hook code can serve other kinds of file.
 */
#include "tools/marlin/SnapshotSchedule.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "ui/UiSnapshot.h"

namespace marlin_cli {

std::optional<SnapshotRequest> SnapshotSchedule::Parse(const std::string& text, std::string* error,
                                                       const char* fileForm) {
    // Splits at the first colon, so "30:a:b.png" means frame 30 and file "a:b.png".
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        if (error) *error = "'" + text + "' is not FRAME:" + fileForm;
        return std::nullopt;
    }
    SnapshotRequest request;
    const char* begin = text.data();
    auto [end, ec] = std::from_chars(begin, begin + colon, request.frame);
    // Parsing must end exactly at the colon: "3x:a.png" stops at the x and is refused, as is frame
    // 0.
    if (ec != std::errc() || end != begin + colon || request.frame < 1) {
        if (error) *error = "'" + text + "': the frame must be a whole number from 1";
        return std::nullopt;
    }
    request.file = text.substr(colon + 1);
    return request;
}

void SnapshotSchedule::Install() const {
    InstallWriter(requests_, "snapshot",
                  [](const std::string& file, std::string* error) { return UiSnapshot::Capture(file, error); });
}

void SnapshotSchedule::InstallWriter(std::vector<SnapshotRequest> requests, std::string label, Writer write) {
    if (requests.empty()) return;
    auto shared = std::make_shared<std::vector<SnapshotRequest>>(std::move(requests));
    engine::Engine::AddFrameHook(engine::FrameStage::EndOfFrame, [shared, label = std::move(label), write = std::move(write)] {
        const int64_t frame = engine::Time::frameCount();
        for (const auto& r : *shared) {
            // Requests need no order, and several may share a frame; one failed write does not
            // stop the rest.
            if (r.frame != frame) continue;
            std::string error;
            if (write(r.file, &error)) {
                engine::Debug::Log(label + ": frame " + std::to_string(frame) + " written to " + r.file);
            } else {
                engine::Debug::LogError(label + ": frame " + std::to_string(frame) + " not written to " + r.file + ": " +
                                        error);
            }
        }
    });
}

}  // namespace marlin_cli
