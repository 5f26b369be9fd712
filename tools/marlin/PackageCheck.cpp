/*
 * Tests a package folder piece by piece and gathers a readable line for each gap. Problems returns
 * early where later tests depend on what is missing: without the platform folder nothing inside it
 * is tested, and without the settings file it is unknown where the scripts should be.
 */
#include "tools/marlin/PackageCheck.h"

#include <fstream>
#include <sstream>

#include "tools/publish/ContentCheck.h"
#include "tools/publish/PackageLayout.h"

namespace marlin_cli {

namespace fs = std::filesystem;

namespace {

using marlin_publish::PackageLayout;
// These paths are relative to the package folder and joined to it at each test. They are
// initialised in the order written, so the platform folder must stay above the two that build on
// it.
const fs::path PLATFORM_FOLDER = PackageLayout::PLATFORM_FOLDER;
const fs::path SETTINGS_FILE = PLATFORM_FOLDER / PackageLayout::SETTINGS_FILE;
const fs::path TABLE_BUNDLE = PLATFORM_FOLDER / PackageLayout::TABLE_BUNDLE;
const fs::path LOOSE_MAIN = fs::path(PackageLayout::LOOSE_SCRIPTS_FOLDER) / "Main.lua";

// luaBundleMode of the settings file: scripts from bundles instead of loose files. A file the
// client cannot read counts as false; the client reports that itself.
bool ScriptsFromBundles(const fs::path& settings) {
    std::ifstream in(settings, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return marlin_publish::ContentCheck::CheckSettings(settings.string(), text.str()).luaBundleMode.value_or(false);
}

}  // namespace

std::vector<std::string> PackageCheck::Problems(const fs::path& package) {
    // Passing an error code keeps the filesystem tests from throwing; a path that cannot be
    // examined simply counts as missing.
    std::error_code ec;
    if (!fs::is_directory(package, ec)) return {"the package folder " + package.string() + " does not exist"};
    if (!fs::is_directory(package / PLATFORM_FOLDER, ec))
        return {"no platform folder " + (package / PLATFORM_FOLDER).string() + "/"};
    std::vector<std::string> problems;
    if (!fs::is_regular_file(package / TABLE_BUNDLE, ec))
        problems.push_back("no resource path table " + (package / TABLE_BUNDLE).string());
    if (!fs::is_regular_file(package / SETTINGS_FILE, ec)) {
        problems.push_back("the settings file " + (package / SETTINGS_FILE).string() + " is missing");
        return problems;
    }
    // With luaBundleMode true a missing Main.lua is no problem; with false or no value it is
    // reported.
    if (!ScriptsFromBundles(package / SETTINGS_FILE) && !fs::is_regular_file(package / LOOSE_MAIN, ec))
        problems.push_back("no scripts: " + (package / LOOSE_MAIN).string() +
                           " is missing (luaBundleMode is false, so the client reads loose scripts)");
    return problems;
}

const char* PackageCheck::ExpectedLayout() {
    // The names are typed out here, so a change to the PackageLayout constants has to be repeated
    // in this text.
    return "expected package layout:\n"
           "  PACKAGE/\n"
           "    Android/                       the platform folder: the bundles\n"
           "      lzma/resconfigs.bundle       the resource path table\n"
           "      Resources/gameSetting.txt    the settings\n"
           "      Resources/deploy.json        the deployment settings\n"
           "    ManagedResources/~Lua/         the scripts, loose (Main.lua, Logic/Game.lua, ...),\n"
           "                                   unless luaBundleMode puts them in a bundle\n"
           "'marlin publish --content DIR --out PACKAGE' writes one; 'marlin new DIR' starts a game.";
}

}  // namespace marlin_cli
