#pragma once
// The operation a sent WebRequest returns: it finishes on the first frame after the request
// is done, so routines can co_await it. Main thread only.

#include <memory>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/WebRequest.h"

namespace engine {

class WebRequestAsyncOperation : public AsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

protected:
    void Advance() override;

private:
    std::shared_ptr<WebRequest> request_;
};

}  // namespace engine
