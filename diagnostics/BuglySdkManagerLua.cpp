// Lua bindings of BuglySdkManager.
#include "diagnostics/BuglySdkManager.h"
#include "diagnostics/DiagnosticsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

void RegisterBuglySdkManagerBindings(lua::State& state) {
    using B = BuglySdkManager;
    // Instance is bound through a getter, so registering the class does not create the singleton.
    // EndClass and EndNamespace close the Begin calls, innermost first.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<B, engine::Behaviour>("BuglySdkManager")
        .AddStaticProperty("Instance", [] { return B::Instance(); })
        .AddMethod("InitBugly", &B::InitBugly)
        .AddMethod("registerErroFun", &B::registerErroFun)
        .AddMethod("ReportCustomExp", &B::ReportCustomExp)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
