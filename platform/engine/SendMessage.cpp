/*
 * Looks the target up by name on each call and hands the message to that object, whose own result
 * becomes the return value.
 */
#include "platform/engine/SendMessage.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace engine {

bool SendMessage(std::string_view objectName, std::string_view method, const std::string& arg) {
    auto target = GameObject::Find(objectName);
    if (!target) {
        Debug::LogWarning("SendMessage " + std::string(method) + ": no active object named '" +
                          std::string(objectName) + "'");
        return false;
    }
    return target->SendMessage(method, arg);
}

}  // namespace engine
