/*
 * Gathers what is wrong with one prefab text in stages, each relying on the one before. The JSON
 * must parse first; then names are looked up on the raw document, and only when that finds nothing
 * is the text parsed into a Prefab. The parsed tree is walked twice: CheckValues tries field
 * values object by object, and CheckListeners resolves the paths that listeners and reference
 * fields hold, against the prefab's root. The walks append lines without the file name, which
 * Problems puts in front at the end.
 */
#include "tools/publish/PrefabCheck.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "tools/publish/ContentCheck.h"
#include "tools/publish/FieldValueCheck.h"
#include "tools/publish/PrefabNames.h"

namespace marlin_publish {

namespace {

using engine::ComponentRegistry;
using engine::Prefab;
using Json = nlohmann::ordered_json;

// The object at `path` below `root` ("" is the root), found as Transform::Find finds it in the
// instantiated tree: the first child of each name.
const Prefab::Node* NodeAt(const Prefab::Node& root, const std::string& path) {
    // For "Panel/Title" the first round cuts "Panel" and moves start to 6, the second finds no
    // slash, cuts "Title" and sets start to the path's length, which ends the loop.
    const Prefab::Node* at = &root;
    size_t start = 0;
    while (at && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Prefab::Node* next = nullptr;
        for (const Prefab::Node& child : at->children)
            if (child.name == segment) {
                next = &child;
                break;
            }
        // A segment without a matching child sets `at` to null, which ends the loop and becomes
        // the answer.
        at = next;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
}

// Compares the `type` the registry holds for both names, not the name strings. A declared name the
// registry does not know counts as no match.
bool HoldsComponent(const Prefab::Node& node, const ComponentRegistry::TypeInfo& wanted) {
    for (const Prefab::ComponentSpec& declared : node.components) {
        const auto* type = ComponentRegistry::Find(declared.type);
        if (type && type->type == wanted.type) return true;
    }
    return false;
}

// Paths in messages begin with the root's own name, or "?" when it is missing or not a string, so
// that later faults still have a path.
std::string RootPath(const Json& document) {
    auto name = document.find("name");
    return name != document.end() && name->is_string() ? name->get<std::string>() : std::string("?");
}

}  // namespace

std::vector<std::string> PrefabCheck::Problems(std::string_view file, std::string_view text) {
    std::vector<std::string> problems;
    // Json::parse below throws on malformed text, so this test has to come first. Its message is
    // returned as it is, without passing the loop that adds the file name.
    if (auto error = ContentCheck::JsonError(file, text)) return {*error};
    const Json document = Json::parse(text.begin(), text.end());
    const std::string rootPath = document.is_object() ? RootPath(document) : "?";
    PrefabNames::Check(document, rootPath, problems);
    std::string error;
    // A name problem skips the parse, so the two walks below run only on a prefab whose names were
    // all found. Value and listener faults therefore appear only once the names are right.
    const auto prefab = problems.empty() ? Prefab::Parse(std::string(file), text, &error) : nullptr;
    if (problems.empty() && !prefab) {
        // "Prefab '<name>': <object path>: <why>"
        const std::string head = "Prefab '" + std::string(file) + "': ";
        // The parser's lead-in is cut off because the file name is added to each line below;
        // without the cut it would be named twice.
        problems.push_back(error.starts_with(head) ? error.substr(head.size()) : error);
    }
    if (prefab) {
        CheckValues(prefab->root(), rootPath, problems);
        CheckListeners(prefab->root(), prefab->root(), rootPath, problems);
    }
    for (std::string& problem : problems) problem = std::string(file) + ": " + problem;
    return problems;
}

// Depth first: the object's own problems come before those of its children, and the path grows by
// "/" and the child's name at each level.
void PrefabCheck::CheckValues(const Prefab::Node& node, const std::string& path, std::vector<std::string>& out) {
    for (std::string& problem : FieldValueCheck::NodeProblems(node, path)) out.push_back(std::move(problem));
    for (const Prefab::Node& child : node.children) CheckValues(child, path + "/" + child.name, out);
}

// Covers the fields that FieldValueCheck skips, those whose registry entry is marked as a
// reference: their string is a path from the prefab's root, not from the object that declares it.
void PrefabCheck::CheckReferences(const Prefab::Node& root, const Prefab::ComponentSpec& declared, const std::string& path,
                                  std::vector<std::string>& out) {
    const auto* type = ComponentRegistry::Find(declared.type);
    for (const auto& [field, value] : declared.fields) {
        const auto* info = type ? type->FindField(field) : nullptr;
        if (info && info->reference && value.IsString() && !NodeAt(root, value.AsString()))
            out.push_back(path + ": " + declared.type + "." + field + ": '" + value.AsString() + "' is not an object of the prefab");
    }
}

// `root` stays the same through the recursion because targets and arguments are paths from the top
// of the prefab; `node` and `path` move down and say where the listener is declared.
void PrefabCheck::CheckListeners(const Prefab::Node& root, const Prefab::Node& node, const std::string& path,
                                 std::vector<std::string>& out) {
    for (const Prefab::ComponentSpec& declared : node.components) {
        for (const Prefab::ListenerConfig& listener : declared.listeners) {
            const std::string where = path + ": " + declared.type + "." + listener.event + ": ";
            const Prefab::Node* target = NodeAt(root, listener.target);
            const auto* type = ComponentRegistry::Find(listener.component);
            // A missing target rules out the component question, so a listener gets at most one of
            // these two messages.
            if (!target) {
                out.push_back(where + "listener target '" + listener.target + "' is not an object of the prefab");
            } else if (type && !HoldsComponent(*target, *type)) {
                out.push_back(where + "the listener's target '" + listener.target + "' holds no " + listener.component +
                              " in the prefab (one a script adds at run time does not count: listeners are wired "
                              "when the prefab is instantiated)");
            }
            // Tested apart from the target, so one listener can add a line for each.
            if (listener.argument && !NodeAt(root, *listener.argument))
                out.push_back(where + "listener argument '" + *listener.argument + "' is not an object of the prefab");
        }
        CheckReferences(root, declared, path, out);
    }
    for (const Prefab::Node& child : node.children) CheckListeners(root, child, path + "/" + child.name, out);
}

}  // namespace marlin_publish
