/*
 * Holds a finished request's body; text() drops a leading byte-order mark from its copy, and Clear
 * leaves done_ set.
 */
#include "platform/engine/DownloadHandler.h"

namespace engine {

std::string DownloadHandler::text() const {
    if (data_.compare(0, 3, "\xEF\xBB\xBF") == 0) return data_.substr(3);
    return data_;
}

void DownloadHandler::Complete(std::string data) {
    data_ = std::move(data);
    done_ = true;
}

void DownloadHandler::Clear() {
    data_.clear();
    data_.shrink_to_fit();
}

}  // namespace engine
