/*
 * Each advance polls the request, then either finishes or passes on its progress.
 */
#include "platform/engine/WebRequestAsyncOperation.h"

namespace engine {

void WebRequestAsyncOperation::Advance() {
    if (request_->isDone()) {
        Finish();
    } else {
        SetProgress(request_->downloadProgress());
    }
}

}  // namespace engine
