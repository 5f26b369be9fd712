/*
 * Finds script files through a list of search paths and reads them whole. ReadFile asks FindFile,
 * which refuses names that could leave the paths, then tries each path in order, with the name as
 * given before the name with ".lua" added. Current returns the loader constructed last, until that
 * one is destroyed.
 */
#include "platform/lua/FileLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lua {

namespace {
FileLoader* current = nullptr;

std::string Candidate(const std::string& searchPath, const std::string& name) {
    auto mark = searchPath.find('?');
    // The pattern "scripts/?.lua" with the name "ui/main" gives "scripts/ui/main.lua"; only the
    // first "?" is replaced.
    if (mark != std::string::npos) return searchPath.substr(0, mark) + name + searchPath.substr(mark + 1);
    if (searchPath.empty() || searchPath.back() == '/') return searchPath + name;
    return searchPath + "/" + name;
}
}  // namespace

FileLoader::FileLoader() { current = this; }

FileLoader::~FileLoader() {
    // A newer loader may have taken the slot, and destroying an older one must not clear it.
    if (current == this) current = nullptr;
}

FileLoader* FileLoader::Current() { return current; }

void FileLoader::AddSearchPath(const std::string& path) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end()) {
        searchPaths_.push_back(path);
    }
}

void FileLoader::RemoveSearchPath(const std::string& path) {
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), path), searchPaths_.end());
}

bool FileLoader::IsSafeRelativeName(const std::string& fileName) {
    if (fileName.empty() || fileName.front() == '/' || fileName.front() == '\\') return false;
    if (fileName.size() > 1 && fileName[1] == ':') return false;  // drive letters
    std::string part;
    std::istringstream parts(fileName);
    while (std::getline(parts, part, '/')) {
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes. A backslash is
        // refused because Windows takes it as a separator.
        if (part == ".." || part.find('\\') != std::string::npos) return false;
    }
    return true;
}

std::string FileLoader::FindFile(const std::string& fileName) const {
    if (!IsSafeRelativeName(fileName)) return {};
    std::vector<std::string> names{fileName};
    if (!fileName.ends_with(".lua")) names.push_back(fileName + ".lua");
    for (const auto& dir : searchPaths_) {
        for (const auto& name : names) {
            std::string path = Candidate(dir, name);
            std::error_code ec;
            // With the error_code overload a path that cannot be queried counts as not found
            // instead of throwing.
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    }
    return {};
}

std::optional<std::string> FileLoader::ReadFile(const std::string& fileName) {
    std::string path = FindFile(fileName);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

}  // namespace lua
