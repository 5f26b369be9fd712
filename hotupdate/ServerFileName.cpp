/*
 * Decides whether a name from a server list may be used below the data directory. IsSafe first
 * judges the text of the name, then StaysInside compares the resolved paths, since a
 * harmless-looking name can still pass through a symbolic link. The first failed test ends the
 * check and supplies the reason.
 */
#include "hotupdate/ServerFileName.h"

#include <filesystem>

#include "app/SafePath.h"

namespace ResUpdate {

namespace fs = std::filesystem;

namespace {

bool HasControlCharacter(std::string_view name) {
    // Without the cast, the bytes of a UTF-8 name could be negative chars and count as control
    // characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// Absolute, links resolved as far as they exist, without a trailing separator; empty on error.
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return {};
    resolved = resolved.lexically_normal();
    if (resolved.filename().empty() && resolved.has_parent_path() && resolved != resolved.root_path())
        resolved = resolved.parent_path();
    return resolved;
}

// Whether `path` lies below `root` once both are resolved.
bool StaysInside(const fs::path& root, const fs::path& path) {
    const fs::path realRoot = Resolved(root);
    const fs::path realPath = Resolved(path);
    if (realRoot.empty() || realPath.empty()) return false;
    // Comparing whole path parts avoids a prefix mistake: from "/data", "/data/a" gives "a", but
    // "/database" gives "../database" and is refused. The root itself gives "." and is refused
    // too.
    const fs::path relative = realPath.lexically_relative(realRoot);
    if (relative.empty() || relative == ".") return false;
    return *relative.begin() != "..";
}

}  // namespace

bool ServerFileName::IsSafe(std::string_view root, std::string_view name, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = "\"" + std::string(name) + "\": " + reason;
        return false;
    };
    if (name.empty()) return fail("empty name");
    if (name.find('\0') != std::string_view::npos) return fail("contains NUL");
    if (name.find('\\') != std::string_view::npos) return fail("contains a backslash");
    if (HasControlCharacter(name)) return fail("contains a control character");
    std::string error;
    auto cleaned = GameCore::SafePath::CleanRelative(name, &error);
    if (!cleaned) return fail(error);
    // A name that cleaning would change is refused, not corrected, so the string the caller goes
    // on to use is the path that was checked.
    if (*cleaned != name) return fail("not a clean relative path (empty or \".\" parts, or a trailing \"/\")");
    // No data directory yet (a script run): names are judged against the working directory.
    const fs::path base = root.empty() ? fs::path(".") : fs::path(std::string(root));
    if (!StaysInside(base, base / *cleaned))
        return fail("resolves outside the data directory");
    return true;
}

}  // namespace ResUpdate
