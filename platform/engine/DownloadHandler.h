#pragma once
// The body a web request received, kept in memory. Filled by its WebRequest when the request
// completes; main thread only.

#include <string>

namespace engine {

class DownloadHandler {
public:
    // True once the request has completed (successfully or not).
    bool isDone() const { return done_; }
    // The raw body bytes.
    const std::string& data() const { return data_; }
    // The body as UTF-8 text without a leading byte-order mark.
    std::string text() const;

    // Called by WebRequest when its transfer completes.
    void Complete(std::string data);
    void Clear();

private:
    std::string data_;
    bool done_ = false;
};

}  // namespace engine
