#pragma once
// `marlin publish`: turns a content folder with its manifest into the bundle files the client
// loads, plus the configuration bundle holding the resource path table. Validation runs
// before anything is written: a faulty manifest writes nothing. Any single thread.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "resources/ResourcePathConfig.h"
#include "tools/publish/PublishManifest.h"
#include "tools/publish/ResourceServerWriter.h"

namespace marlin_publish {

struct PublishOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outDir;    // the package: bundles go to <outDir>/Android/
    std::filesystem::path manifest;  // empty: <contentDir>/publish.json
    std::ostream* out = nullptr;     // summary; null: standard output
    std::ostream* err = nullptr;     // errors and warnings; null: standard error
    bool quiet = false;              // no summary, only warnings and errors
    bool verbose = false;            // also every asset of every bundle
    bool strict = false;             // content files no manifest entry names are errors, not warnings
    ServerOutputOptions server;      // file list, version records, resource-server folder
};

struct PublishedBundle {
    std::string fileName;  // relative to the output folder, with the bundle extension
    size_t assets = 0;
    uint64_t bytes = 0;
};

struct PublishReport {
    bool ok = false;
    Diagnostics diag;
    std::vector<PublishedBundle> bundles;  // in writing order, the configuration bundle last;
                                           // file names relative to the platform folder
    size_t assetCount = 0;                 // assets of the content bundles (the table not counted)
    uint64_t totalBytes = 0;
    std::vector<std::string> notes;  // said with the summary; neither warnings nor errors
    size_t settingsFiles = 0;  // copied into <out>/Android/Resources/
    size_t looseScripts = 0;   // copied into <out>/ManagedResources/~Lua/
    ResMgr::ResourcePathConfig table;
    ServerOutputReport server;
};

// Validates and writes; never throws. The report says what was written or why nothing was.
PublishReport Publish(const PublishOptions& options);

// Publish, then print the summary (or every problem). Returns the process exit status:
// 0 on success, 1 on any error.
int RunPublish(const PublishOptions& options);

}  // namespace marlin_publish
