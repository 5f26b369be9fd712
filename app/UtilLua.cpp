// Lua bindings of Util: the static utility class as scripts see it. Functions taking the
// framework's object arrays accept a sequence table or separate values.
#include "app/AppBindingsLua.h"
#include "app/GameManager.h"
#include "app/LuaArgs.h"
#include "app/Util.h"
#include "platform/audio/AudioSource.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

namespace {
using V = engine::Value;

// A coroutine needs a host object. When Instance() gives no manager, the routine is not handed on
// and the script gets no error from this call.
void StartOnGameManager(engine::Routine routine) {
    if (auto manager = GameManager::Instance()) manager->StartCoroutine(std::move(routine));
}

// A script function as the routines' text callback: the text, or nil when it could not be read.
Util::TextCallback TextToScript(engine::CallablePtr onFinish) {
    // A missing script function stays an empty TextCallback, because the routines test the
    // callback before calling it. A wrapper around null would pass that test and then dereference
    // the null pointer.
    if (!onFinish) return nullptr;
    // The lambda takes over the callable by move, so the script function stays referenced for as
    // long as the routine holds the callback, which can be many frames after the binding returned.
    return [onFinish = std::move(onFinish)](const std::optional<std::string>& text) {
        // Validity is tested when the text arrives and not when the callback is wrapped, since the
        // script side may have gone away while the request was running.
        if (!onFinish->IsValid()) return;
        // A failed read arrives as nil and a file that was read but is empty arrives as "", so
        // scripts can tell the two apart.
        onFinish->Call(engine::ValueArray{text ? engine::Value(*text) : engine::Value()});
    };
}
}  // namespace

// Exposes Util to scripts as GameLogic.Util. Functions whose parameters already suit the binder
// are bound by address; the lambdas adapt the rest: optional trailing arguments, byte buffers,
// numbers that may be whole or fractional, and routines that need a host. A new waiting routine
// should be bound through StartOnGameManager like the existing ones, as a script has no use for a
// bare Routine.
void RegisterUtilBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<Util>("Util")
        .AddStaticFunction("Log",
                           [](V a, V b, V c, V d, V e, V f, V g, V h) {
                               // The lambda has eight slots, so at most eight separate values can
                               // be logged this way; a longer list has to come as one table.
                               engine::ValueArray pars = TrimmedArgs({a, b, c, d, e, f, g, h});
                               // A lone table is taken as the argument list itself: Log({1, 2})
                               // logs the same as Log(1, 2), while Log({1, 2}, 3) keeps the table
                               // as the first of two elements.
                               if (pars.size() == 1 && pars[0].IsArray()) pars = pars[0].AsArray();
                               Util::Log(pars);
                           })
        .AddStaticFunction("LogWarning", [](std::string_view s) { Util::LogWarning(s); })
        .AddStaticFunction("LogError", [](std::string_view s) { Util::LogError(s); })
        .AddStaticFunction("SetLogLevel", &Util::SetLogLevel)
        .AddStaticFunction("Int", &Util::Int)
        .AddStaticFunction("Long", &Util::Long)
        .AddStaticFunction("Float", &Util::Float)
        .AddStaticFunction("Random",
                           [](double min, double max) -> double {
                               // Both bounds arrive as double, so the overload is chosen by value
                               // and not by type: Random(1, 5) and Random(1.0, 5.0) use the
                               // int32_t overload, Random(0.5, 5) the float one.
                               bool whole = min == static_cast<int32_t>(min) && max == static_cast<int32_t>(max);
                               if (whole) return Util::Random(static_cast<int32_t>(min), static_cast<int32_t>(max));
                               // One fractional bound is enough to get here. Both bounds are
                               // narrowed to float, so digits beyond float precision are lost.
                               return Util::Random(static_cast<float>(min), static_cast<float>(max));
                           })
        .AddStaticFunction("Uid", &Util::Uid)
        .AddStaticFunction("GetTime", &Util::GetTime)
        .AddStaticFunction("GetDateTime", &Util::GetDateTime)
        .AddStaticFunction("CompareGameVersion", &Util::CompareGameVersion)
        .AddStaticFunction("md5", &Util::md5)
        .AddStaticFunction("MD5Encrypt", &Util::MD5Encrypt)
        .AddStaticFunction("md5file", &Util::md5file)
        .AddStaticFunction("md5bytes", [](const engine::Bytes& b) { return Util::md5bytes(b.data); })
        .AddStaticFunction("hash64", &Util::hash64)
        .AddStaticFunction("hash64bytes", [](const engine::Bytes& b) { return Util::hash64bytes(b.data); })
        .AddStaticFunction("hash64file", &Util::hash64file)
        .AddStaticFunction("Base64Encode", [](const engine::Bytes& b) { return Util::Base64Encode(b.data); })
        .AddStaticFunction("CallMethod",
                           [](std::string_view module, std::string_view func, V a, V b, V c, V d, V e, V f) {
                               // Works like Log, but with six slots after the module and function
                               // names.
                               engine::ValueArray args = TrimmedArgs({a, b, c, d, e, f});
                               // CallMethod("M", "f", {1, 2}) passes 1 and 2 as two arguments. To
                               // hand over a table as the only argument, a script wraps it once
                               // more: {{1, 2}} arrives as one argument, the inner table.
                               if (args.size() == 1 && args[0].IsArray()) args = args[0].AsArray();
                               // The lambda returns nothing, so the script gets no result from the
                               // called method.
                               Util::CallMethod(module, func, args);
                           })
        // Paths and environment queries that are properties read as values.
        .AddStaticProperty("DataPath", &Util::DataPath)
        .AddStaticProperty("NetAvailable", &Util::NetAvailable)
        .AddStaticProperty("IsWifi", &Util::IsWifi)
        .AddStaticField("packGameVersion", &Util::packGameVersion)
        .AddStaticField("updateGameVersion", &Util::updateGameVersion)
        .AddStaticField("netGameVersion", &Util::netGameVersion)
        .AddStaticFunction("GetRelativePath", &Util::GetRelativePath)
        .AddStaticFunction("GetRelativePath_File", &Util::GetRelativePath_File)
        .AddStaticFunction("GetAvaliableRelativePath", &Util::GetAvaliableRelativePath)
        .AddStaticFunction("GetAvaliableRelativePath_File", &Util::GetAvaliableRelativePath_File)
        .AddStaticFunction("GetOriginalPath", &Util::GetOriginalPath)
        .AddStaticFunction("GetOriginalPath_File", &Util::GetOriginalPath_File)
        .AddStaticFunction("AppRootPath", &Util::AppRootPath)
        .AddStaticFunction("AppContentPath", &Util::AppContentPath)
        .AddStaticFunction("CombineWithPlatform", &Util::CombineWithPlatform)
        .AddStaticFunction("LoadStreamingText", &Util::LoadStreamingText)
        .AddStaticFunction("LoadPackageSync", &Util::LoadPackageSync)
        // The waiting routines: from scripts they start on the game manager, their host, and
        // the script function (when given) receives the text or nil.
        .AddStaticFunction("LoadStreamingTextAsync",
                           [](std::string shortPath, bool isPlatformPath, engine::CallablePtr onFinish) {
                               // The path is taken by value and moved into the routine, because
                               // the coroutine outlives this call and must own its parameters. A
                               // refused path also reaches the script function, as nil.
                               StartOnGameManager(Util::LoadStreamingTextAsync(std::move(shortPath), isPlatformPath,
                                                                               TextToScript(std::move(onFinish))));
                           })
        .AddStaticFunction("LoadPackageAsync",
                           [](std::string url, engine::CallablePtr onFinish) {
                               // The url may also be a plain path; ToRequestUrl turns it into a
                               // file URL when the routine builds its request.
                               StartOnGameManager(Util::LoadPackageAsync(std::move(url), TextToScript(std::move(onFinish))));
                           })
        .AddStaticFunction("GetPlatformText",
                           [](std::string filePath) { StartOnGameManager(Util::GetPlatformText(std::move(filePath))); })
        .AddStaticFunction("GetPackageText",
                           [](std::string fileName) { StartOnGameManager(Util::GetPackageText(std::move(fileName))); })
        .AddStaticFunction("GetPlatformVersion", &Util::GetPlatformVersion)
        .AddStaticFunction("WriteFileToDataPath", &Util::WriteFileToDataPath)
        .AddStaticFunction("ReadFileFromDataPath", &Util::ReadFileFromDataPath)
        .AddStaticFunction("GetFileText", &Util::GetFileText)
        .AddStaticFunction("IsFileExist", &Util::IsFileExist)
        .AddStaticFunction("IsExracted", &Util::IsExracted)
        .AddStaticFunction("NeedExtractResource", &Util::NeedExtractResource)
        .AddStaticFunction("GetDownloadPackageUrl", &Util::GetDownloadPackageUrl)
        .AddStaticFunction("CheckEnvironment", &Util::CheckEnvironment)
        .AddStaticFunction("CheckRuntimeFile", &Util::CheckRuntimeFile)
        .AddStaticFunction("ClearMemory", &Util::ClearMemory)
        .AddStaticFunction("OpenUrl", &Util::OpenUrl)
        .AddStaticFunction("OpenBrowser", &Util::OpenBrowser)
        .AddStaticFunction("OpenAndroidBrowser", &Util::OpenAndroidBrowser)
        .AddStaticFunction("SetAudioMixer",
                           [](const std::string& resName, std::shared_ptr<engine::AudioSource> audioSource) {
                               Util::SetAudioMixer(resName, audioSource);
                           })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
