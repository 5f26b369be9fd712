#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
int NextInstanceId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()) {}
Object::Object(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}

}  // namespace engine
