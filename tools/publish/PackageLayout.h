#pragma once
// Where the client looks inside a package, shared by the publisher that writes packages and
// by `marlin run`, which checks them before starting.

namespace marlin_publish {

struct PackageLayout {
    // The platform folder every platform's path rules use (AppConst.PlatformPath).
    static constexpr const char* PLATFORM_FOLDER = "Android";
    // Below the platform folder: the settings and deployment files.
    static constexpr const char* SETTINGS_FOLDER = "Resources";
    static constexpr const char* SETTINGS_FILE = "Resources/gameSetting.txt";
    // Below the platform folder: the resource path table.
    static constexpr const char* TABLE_BUNDLE = "lzma/resconfigs.bundle";
    // Below the package: the loose scripts (luaBundleMode false).
    static constexpr const char* LOOSE_SCRIPTS_FOLDER = "ManagedResources/~Lua";
};

}  // namespace marlin_publish
