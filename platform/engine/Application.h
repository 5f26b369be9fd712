#pragma once
// What the running application looks like to the framework: paths, platform, reachability,
// frame rate, URL opening, quitting, focus and pause. Tests and the CLI set the values.
// Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the client runs: a device, or a desktop machine as an editor session (development:
// packaged files read from the project) or as a desktop build.
enum class Platform {
    Android,
    IOS,
    MacEditor,
    WindowsEditor,
    LinuxEditor,
    MacDesktop,
    WindowsDesktop,
    LinuxDesktop,
};
const char* PlatformName(Platform platform);

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Application {
public:
    static void Describe(auto& d) {
        using A = Application;
        d.Class("engine.Application", "The running application: its paths, platform, network reachability and frame rate");
        d.StaticReadOnly("dataPath", "folder of the application's own data", [] { return A::dataPath(); });
        d.StaticReadOnly("persistentDataPath", "writable folder that survives updates", [] { return A::persistentDataPath(); });
        d.StaticReadOnly("streamingAssetsPath", "folder of the packaged files", [] { return A::streamingAssetsPath(); });
        d.StaticReadOnly("platform", "the platform the application runs on", &A::platform);
        d.StaticReadOnly("isEditor", "running in the editor", &A::isEditor);
        d.StaticReadOnly("isMobilePlatform", "running on a phone or tablet platform", &A::isMobilePlatform);
        d.StaticReadOnly("internetReachability", "how the network can be reached now", &A::internetReachability);
        d.StaticProperty("targetFrameRate", "frames per second the loop aims at", &A::targetFrameRate, &A::set_targetFrameRate);
        d.StaticReadOnly("version", "the application's version text", [] { return A::version(); });
        d.StaticFunction("OpenURL", "opens an address in the device's browser", &A::OpenURL);
        d.StaticFunction("Quit", "asks the application to quit at the end of the frame", &A::Quit);
    }
    using OpenURLHandler = std::function<void(const std::string& url)>;

    // Package contents (read-only), writable data directory, packaged streaming assets.
    // Defaults: "Data", "PersistentData", "Data/StreamingAssets" (relative to the working dir).
    static const std::string& dataPath();
    static void set_dataPath(std::string path);
    static const std::string& persistentDataPath();
    static void set_persistentDataPath(std::string path);
    static const std::string& streamingAssetsPath();
    static void set_streamingAssetsPath(std::string path);

    static Platform platform();  // Android by default
    static void set_platform(Platform platform);
    static bool isEditor();
    static bool isMobilePlatform();

    static NetworkReachability internetReachability();  // ReachableViaLocalAreaNetwork by default
    static void set_internetReachability(NetworkReachability reachability);

    // -1 (default) and 0 mean the platform's default: 30 frames/s on mobile platforms, 60
    // elsewhere. Engine::Run paces frames by it.
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    static double EffectiveFrameRate();

    static const std::string& version();   // "1.0.0" by default
    static void set_version(std::string version);
    static const std::string& deviceModel();  // "Marlin Headless" by default
    static void set_deviceModel(std::string model);

    // Records the URL (lastOpenedURL, openedURLs) and hands it to the handler, if any.
    static void OpenURL(std::string_view url);
    static void SetOpenURLHandler(OpenURLHandler handler);
    static const std::string& lastOpenedURL();
    static const std::vector<std::string>& openedURLs();

    // Asks the loop to stop: OnApplicationQuit reaches every awake behaviour at the end of the
    // current frame (at once outside a frame) and Engine::Run returns.
    static void Quit();
    static bool isQuitRequested();

    // Focus and pause as the platform reports them; a change calls OnApplicationFocus /
    // OnApplicationPause on every awake behaviour of an active object.
    static void SetFocus(bool hasFocus);
    static bool isFocused();
    static void SetPaused(bool paused);
    static bool isPaused();

private:
    friend class Engine;
    static void Reset();
};

}  // namespace engine
