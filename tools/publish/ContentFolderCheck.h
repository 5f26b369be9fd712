#pragma once
// The publisher's checks of a content folder as a whole, after its manifest was read and before
// anything is written: every script compiles, the settings file agrees with how the scripts
// ship and with the resource URL, the settings folder's URLs are absolute, and every content
// file is named by the manifest. Problems go to the report's diagnostics. Any single thread.

#include <filesystem>

#include "tools/publish/PublishManifest.h"
#include "tools/publish/ResourceServerWriter.h"

namespace marlin_publish {

class ContentFolderCheck {
public:
    ContentFolderCheck(const PublishManifest& manifest, std::filesystem::path manifestPath, Diagnostics& diag)
        : manifest_(manifest), manifestPath_(std::move(manifestPath)), diag_(diag) {}

    void CheckScripts();
    void CheckSettings(const ServerOutputOptions& server);
    void CheckResourceUrl(const ServerOutputOptions& server);
    // Files below the folders the assets come from that no entry names: warnings, or errors
    // when `strict`.
    void CheckUnlistedFiles(bool strict);

private:
    void CheckSettingsUrls();
    bool Read(const std::filesystem::path& relative, std::string* text);

    const PublishManifest& manifest_;
    std::filesystem::path manifestPath_;
    Diagnostics& diag_;
};

}  // namespace marlin_publish
