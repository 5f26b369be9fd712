#pragma once
// The bridge's script-file loader: resolves script names through a list of search paths and
// reads the files. The framework's loader derives from it and replaces ReadFile (bundles,
// assets); a State without an explicit loader hook asks the current loader. Names coming from
// scripts are confined to the search paths: absolute names and ".." components are refused.
// Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace lua {

class FileLoader {
public:
    // Installs itself as the current loader; the slot is cleared again when it is destroyed.
    FileLoader();
    virtual ~FileLoader();
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    // The bytes of a script or data file, or nullopt when it cannot be found.
    virtual std::optional<std::string> ReadFile(const std::string& fileName);

    // A search path is a directory, or a pattern in which "?" stands for the name.
    void AddSearchPath(const std::string& path);
    void RemoveSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    // The first existing file for `fileName` (tried as given, then with ".lua"); empty when none
    // or when the name tries to leave the search paths.
    std::string FindFile(const std::string& fileName) const;
    static bool IsSafeRelativeName(const std::string& fileName);

    // The script-bundle switch: scripts come from script bundles instead of loose files.
    bool beZip = false;

    static FileLoader* Current();

private:
    std::vector<std::string> searchPaths_;
};

}  // namespace lua
