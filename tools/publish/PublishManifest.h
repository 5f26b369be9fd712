#pragma once
// The publishing manifest of a content folder (publish.json): which source files form which
// bundle, their logical names, bundle dependencies and the global (preloaded) resources.
// Reading it checks every rule and lists every problem, so one run shows them all.
// Format: tools/publish/README.md. Any single thread.

#include <filesystem>
#include <string>
#include <vector>

namespace marlin_publish {

// Problems found while reading; each line already names the manifest and the place in it.
struct Diagnostics {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

struct ManifestAsset {
    std::string name;       // logical name, unique across the manifest
    std::string file;       // path relative to the content folder, "/"-separated
    std::string extension;  // of the source file, with its dot ("" when none)
    std::string folder;     // source folder relative to the content folder ("." for the top)
};

struct ManifestBundle {
    std::string name;  // lower case, "/" allowed, without the bundle extension
    std::vector<std::string> dependencies;
    std::vector<ManifestAsset> assets;
};

// Where the package's scripts come from and how they ship: loose files read from the
// package's ManagedResources/~Lua folder, or script assets in one bundle (luaBundleMode).
struct ManifestScripts {
    static constexpr const char* DEFAULT_BUNDLE = "lua/scripts";
    bool present = false;
    std::string folder;                     // relative to the content folder
    bool inBundle = false;                  // "mode": "bundle" (else "loose")
    std::string bundle = DEFAULT_BUNDLE;    // receives InitLuas, and the scripts in bundle mode
    std::vector<std::string> modules;       // module paths ("Logic/Game"), sorted
    std::string initLuasFile;               // <folder>/InitLuas.txt when present, else empty
};

// The asset name of a script module in bundle mode, as a 64-bit client asks for it:
// "Logic/Game" -> "Logic%Game%64".
std::string ScriptAssetName(const std::string& module);

struct PublishManifest {
    // Default bundle of the generated "InitResConfig" asset (the list of global resources).
    static constexpr const char* DEFAULT_GLOBAL_BUNDLE = "initresconfig";
    static constexpr const char* GLOBAL_CONFIG_NAME = "InitResConfig";
    static constexpr const char* FILE_NAME = "publish.json";

    std::filesystem::path contentDir;
    std::vector<ManifestBundle> bundles;
    std::vector<std::string> global;
    std::string globalBundle = DEFAULT_GLOBAL_BUNDLE;
    // Folder (relative to the content folder) whose files become the package's
    // Resources/ (gameSetting.txt, deploy.json); empty when the manifest names none.
    std::string settings;
    ManifestScripts scripts;
    // Bundles (names without extension) a new player needs before entering the game.
    std::vector<std::string> firstPackage;

    // Reads and checks `manifestPath` against the files of `contentDir`. Faults go to
    // diag.errors (the result is then unusable), content smells such as dependency cycles to
    // diag.warnings.
    static PublishManifest Load(const std::filesystem::path& contentDir, const std::filesystem::path& manifestPath,
                                Diagnostics& diag);

    // Bundle names a manifest may not use: the configuration bundle and the file list.
    static bool IsReservedBundleName(const std::string& name);
    const ManifestBundle* FindBundle(const std::string& name) const;
};

}  // namespace marlin_publish
