// Lua bindings of ConvertUtil (static conversions).
#include "app/AppBindingsLua.h"
#include "app/ConvertUtil.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// The functions are passed by address without a cast, so a C++ overload of one of these names
// would make its line ambiguous. ParseInteger and ParseDouble are not registered here; scripts
// reach them through the conversions. ObjToUpdateProgress is a template and has no address until
// its type is named.
void RegisterConvertUtilBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ConvertUtil>("ConvertUtil")
        .AddStaticFunction("ObjToString", &ConvertUtil::ObjToString)
        .AddStaticFunction("ObjToFloat", &ConvertUtil::ObjToFloat)
        .AddStaticFunction("ObjToInt", &ConvertUtil::ObjToInt)
        .AddStaticFunction("StrToFloat", &ConvertUtil::StrToFloat)
        .AddStaticFunction("StrToInt", &ConvertUtil::StrToInt)
        .AddStaticFunction("StrToLong", &ConvertUtil::StrToLong)
        .AddStaticFunction("StrToShort", &ConvertUtil::StrToShort)
        .AddStaticFunction("StrToByte", &ConvertUtil::StrToByte)
        .AddStaticFunction("ToInt32", &ConvertUtil::ToInt32)
        .AddStaticFunction("ToInt64", &ConvertUtil::ToInt64)
        .AddStaticFunction("ToSingle", &ConvertUtil::ToSingle)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
