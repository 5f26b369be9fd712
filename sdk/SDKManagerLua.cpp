// Lua bindings of SDKManager: every public operation, the seven callback fields (assignable
// lists of functions) and IsInit (read-only).
#include "platform/lua/Binder.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkBindingsLua.h"

namespace SDK {

// The quoted names are the scripts' interface and are independent of the C++ names. The static
// helpers proxy, Receive and EntryPointName, and the severDataReporter seam, are not exposed, so
// scripts reach the proxy only through the manager's own operations. Requests made before
// Initialize are accepted and do nothing.
void RegisterSDKManagerBindings(lua::State& state) {
    using M = SDKManager;
    // SubmitExtraData and Pay are wrapped in lambdas that take the script's record by const
    // reference; the call then copies it into the by-value parameter, so later edits by the script
    // don't affect the request. Calling an entry point such as PayCallback from a script only
    // queues the text: the onPayCallback handlers run from a later Update, once SDK login is on.
    // GetPayOrderID gives an empty string whatever the proxy holds.
    lua::Binder(state)
        .BeginNamespace("SDK")
        .BeginClass<M, engine::Behaviour>("SDKManager")
        .AddStaticProperty("Instance", [] { return M::Instance(); })
        .AddProperty("IsInit", [](const M& m) { return m.IsInit(); })
        .AddCallbackField("onInitLaunchCallback", &M::onInitLaunchCallback)
        .AddCallbackField("onRegisterCallback", &M::onRegisterCallback)
        .AddCallbackField("onLoginCallback", &M::onLoginCallback)
        .AddCallbackField("onPayCallback", &M::onPayCallback)
        .AddCallbackField("onSwitchAccountCallback", &M::onSwitchAccountCallback)
        .AddCallbackField("onLogoutCallback", &M::onLogoutCallback)
        .AddCallbackField("onMessageCallback", &M::onMessageCallback)
        .AddMethod("Initialize", &M::Initialize)
        .AddMethod("Init", &M::Init)
        .AddMethod("Login", &M::Login)
        .AddMethod("Logout", &M::Logout)
        .AddMethod("SubmitExtraData", [](M& m, const SDKSubmitExtraDataArgs& args) { m.SubmitExtraData(args); })
        .AddMethod("Pay", [](M& m, const SDKPayArgs& args) { m.Pay(args); })
        .AddMethod("IsSupportExit", &M::IsSupportExit)
        .AddMethod("ExitGame", &M::ExitGame)
        .AddMethod("GetPayOrderID", &M::GetPayOrderID)
        .AddMethod("Bind", &M::Bind)
        .AddMethod("Community", &M::Community)
        .AddMethod("CustomerService", &M::CustomerService)
        .AddMethod("Relation", &M::Relation)
        .AddMethod("Cancellation", &M::Cancellation)
        .AddMethod("IsCDKey", &M::IsCDKey)
        .AddMethod("CDKey", &M::CDKey)
        .AddMethod("LoginPanel_Btn1", &M::LoginPanel_Btn1)
        .AddMethod("LoginPanel_Btn2", &M::LoginPanel_Btn2)
        .AddMethod("CustomEvent", &M::CustomEvent)
        .AddMethod("InitCallback", &M::InitCallback)
        .AddMethod("LoginCallback", &M::LoginCallback)
        .AddMethod("PayCallback", &M::PayCallback)
        .AddMethod("SwitchAccountCallback", &M::SwitchAccountCallback)
        .AddMethod("LogoutCallback", &M::LogoutCallback)
        .AddMethod("RegisterCallback", &M::RegisterCallback)
        .AddMethod("MessageCallback", &M::MessageCallback)
        .AddMethod("SetSeverData", &M::SetSeverData)
        .AddMethod("DebugSdk", &M::DebugSdk)
        .EndClass()
        .EndNamespace();
}

}  // namespace SDK
