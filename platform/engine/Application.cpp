/*
 * Keeps the application's settings and lifecycle flags in one process-wide record, and tells the
 * engine's behaviours about quitting, focus and pause. Most setters just store a value; the focus
 * and pause ones also notify, but only on a real change. Nothing here takes a lock, so calls from
 * several threads need outside coordination.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
struct ApplicationState {
    std::string dataPath = "Data";
    std::string persistentDataPath = "PersistentData";
    std::string streamingAssetsPath = "Data/StreamingAssets";
    // With this default the application counts as mobile, so the effective frame rate is 30 until
    // the platform or the target is changed.
    Platform platform = Platform::Android;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Zero or less means no target, and the platform's default rate applies.
    int targetFrameRate = -1;
    std::string version = "1.0.0";
    std::string deviceModel = "Marlin Headless";
    Application::OpenURLHandler openURLHandler;
    std::string lastOpenedURL;
    std::vector<std::string> openedURLs;
    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
};
// The getters return references into this one object, so a kept reference shows later changes,
// including a Reset; copy the value to keep the old one.
ApplicationState& S() {
    static ApplicationState* state = new ApplicationState;  // never freed: outlives every static user
    return *state;
}
}  // namespace

const char* PlatformName(Platform platform) {
    switch (platform) {
        case Platform::MacEditor: return "MacEditor";
        case Platform::MacDesktop: return "MacDesktop";
        case Platform::WindowsDesktop: return "WindowsDesktop";
        case Platform::WindowsEditor: return "WindowsEditor";
        case Platform::IOS: return "IOS";
        case Platform::Android: return "Android";
        case Platform::LinuxDesktop: return "LinuxDesktop";
        case Platform::LinuxEditor: return "LinuxEditor";
    }
    // Reached only for a value outside the listed platforms, such as a number cast to the enum.
    return "Unknown";
}

const std::string& Application::dataPath() { return S().dataPath; }
void Application::set_dataPath(std::string path) { S().dataPath = std::move(path); }
const std::string& Application::persistentDataPath() { return S().persistentDataPath; }
void Application::set_persistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }
const std::string& Application::streamingAssetsPath() { return S().streamingAssetsPath; }
void Application::set_streamingAssetsPath(std::string path) { S().streamingAssetsPath = std::move(path); }

Platform Application::platform() { return S().platform; }
void Application::set_platform(Platform platform) { S().platform = platform; }

bool Application::isEditor() {
    auto p = S().platform;
    return p == Platform::WindowsEditor || p == Platform::MacEditor || p == Platform::LinuxEditor;
}

bool Application::isMobilePlatform() {
    auto p = S().platform;
    return p == Platform::Android || p == Platform::IOS;
}

NetworkReachability Application::internetReachability() { return S().reachability; }
void Application::set_internetReachability(NetworkReachability r) { S().reachability = r; }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { S().targetFrameRate = fps; }

// A target of 45 gives 45; a target of 0 or -1 gives 30 on Android and iOS and 60 elsewhere. The
// result is therefore above zero.
double Application::EffectiveFrameRate() {
    int fps = S().targetFrameRate;
    if (fps > 0) return fps;
    return isMobilePlatform() ? 30.0 : 60.0;
}

const std::string& Application::version() { return S().version; }
void Application::set_version(std::string version) { S().version = std::move(version); }
const std::string& Application::deviceModel() { return S().deviceModel; }
void Application::set_deviceModel(std::string model) { S().deviceModel = std::move(model); }

void Application::OpenURL(std::string_view url) {
    // The address is recorded before the handler runs, and also when there is no handler, so the
    // handler already finds it in the history.
    S().lastOpenedURL = std::string(url);
    S().openedURLs.emplace_back(url);
    // Calls a copy, because the handler may itself call SetOpenURLHandler, which would otherwise
    // replace the function while it is running.
    auto handler = S().openURLHandler;
    if (handler) GuardedCall("OpenURL handler", [&] { handler(std::string(url)); });
}

void Application::SetOpenURLHandler(OpenURLHandler handler) { S().openURLHandler = std::move(handler); }
const std::string& Application::lastOpenedURL() { return S().lastOpenedURL; }
const std::vector<std::string>& Application::openedURLs() { return S().openedURLs; }

void Application::Quit() {
    S().quitRequested = true;
    // During a frame only the flag is set, so this call does not tell behaviours about quitting in
    // the middle of their own callbacks. Outside a frame the dispatch happens at once, with the
    // flag already set.
    if (!Engine::IsInFrame()) Engine::DispatchQuit();
}

bool Application::isQuitRequested() { return S().quitRequested; }

void Application::SetFocus(bool hasFocus) {
    // A repeated value sends nothing. The application starts focused, so a first SetFocus(true) is
    // silent.
    if (S().focused == hasFocus) return;
    // Stored before the callbacks, so isFocused() inside one gives the new value and a nested call
    // with the same value returns at once.
    S().focused = hasFocus;
    Engine::ForEachBehaviour([hasFocus](Behaviour& b) {
        GuardedCall("OnApplicationFocus", [&] { b.OnApplicationFocus(hasFocus); });
    });
}

bool Application::isFocused() { return S().focused; }

void Application::SetPaused(bool paused) {
    if (S().paused == paused) return;
    // Follows the same order as focus: store first, then notify. The two flags are independent, so
    // pausing does not change the focus.
    S().paused = paused;
    Engine::ForEachBehaviour([paused](Behaviour& b) {
        GuardedCall("OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
}

bool Application::isPaused() { return S().paused; }

// Replaces the whole record, including the address handler and the history of opened addresses.
// Behaviours are not told, even if this ends a pause or restores focus.
void Application::Reset() { S() = ApplicationState{}; }

}  // namespace engine
