#pragma once
// The base of the platform proxies: a component on the SDK manager's object that turns each
// SDK request into the platform's call. Every operation does nothing here (false, empty
// string); AndroidProxy overrides them. Holds the queue of SDK answers. Main thread only,
// except PushMessage (any thread).

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "sdk/MessageQueue.h"
#include "sdk/SDKPayArgs.h"
#include "sdk/SDKSubmitExtraDataArgs.h"

namespace SDK {

class Proxy : public engine::Behaviour {
public:
    // Shared, so an answer arriving on another thread keeps the queue alive, never the proxy.
    const std::shared_ptr<MessageQueue> messages = std::make_shared<MessageQueue>();

    virtual void Init() {}
    virtual void Login() {}
    virtual void Logout() {}
    virtual void Exit() {}
    virtual void SubmitExtraData(SDKSubmitExtraDataArgs) {}
    virtual void Pay(SDKPayArgs) {}
    virtual bool IsSupportExit() { return false; }
    virtual std::string GetDeviceID() { return {}; }
    virtual std::string GetIMEICode() { return {}; }
    virtual std::string GetPayOrderID() { return {}; }
    virtual void Bind() {}
    virtual void Community() {}
    virtual void CustomerService() {}
    virtual void Relation(const std::string&) {}
    virtual void Cancellation() {}
    virtual bool IsCDKey() { return false; }
    virtual void CDKey(const std::string&, const std::string&, const std::string&) {}
    virtual void LoginPanel_Btn1() {}
    virtual void LoginPanel_Btn2() {}
    virtual void CustomEvent(int32_t, const std::string&) {}

    void PushMessage(Message message) { messages->Push(std::move(message)); }
    std::optional<Message> PopMessage() { return messages->Pop(); }

    const char* TypeName() const override { return "Proxy"; }
};

}  // namespace SDK
