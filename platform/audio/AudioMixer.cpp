/*
 * Builds a tree of groups from JSON text and finds groups by path. Parse goes down the document
 * level by level: ReadGroup checks and creates one node, and the recursive lambda links it to its
 * parent, mixer and children. Any failure travels as an exception to a single catch, which gives
 * up the half-built tree and returns null. Searches flatten the tree through AllGroups and compare
 * paths.
 */
#include "platform/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Depth starts at 0 for the top groups, so levels 0 to 16 are accepted and a group at depth 17 is
// refused. This bounds the recursion here and in the later tree walks.
constexpr int kMaxDepth = 16;

std::shared_ptr<AudioMixerGroup> ReadGroup(const nlohmann::json& j, const std::string& where, int depth) {
    if (depth > kMaxDepth)
        throw std::runtime_error(where + ": groups nested deeper than " + std::to_string(kMaxDepth));
    if (!j.is_object()) throw std::runtime_error(where + ": a group is an object");
    auto name = j.find("name");
    // A slash in a name would make paths ambiguous: a group "A/B" would look like "B" inside "A".
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos)
        throw std::runtime_error(where + ": \"name\" must be a non-empty text without '/'");
    float volume = 1.0f;
    if (auto v = j.find("volume"); v != j.end()) {
        if (!v->is_number()) throw std::runtime_error(where + ": \"volume\" must be a number");
        volume = v->get<float>();
    }
    // An out-of-range volume is not an error; the constructor clamps it.
    auto group = std::make_shared<AudioMixerGroup>(name->get<std::string>(), volume);
    return group;
}

}  // namespace

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string name, const std::string& text, std::string* error) {
    auto mixer = std::make_shared<AudioMixer>(name);
    try {
        auto doc = nlohmann::json::parse(text);
        auto groups = doc.is_object() ? doc.find("groups") : doc.end();
        if (!doc.is_object() || groups == doc.end() || !groups->is_array())
            throw std::runtime_error("a mixer is an object with a \"groups\" array");
        // Builds a level of the tree under `parent` (null for the top).
        std::function<void(const nlohmann::json&, AudioMixerGroup*,
                           std::vector<std::shared_ptr<AudioMixerGroup>>&, const std::string&, int)>
            readLevel = [&](const nlohmann::json& list, AudioMixerGroup* parent,
                            std::vector<std::shared_ptr<AudioMixerGroup>>& out, const std::string& where,
                            int depth) {
                for (size_t i = 0; i < list.size(); ++i) {
                    // Grows into a position such as groups[0].children[1], which the error
                    // messages carry.
                    const std::string at = where + "[" + std::to_string(i) + "]";
                    auto group = ReadGroup(list[i], at, depth);
                    group->parent_ = parent;
                    // The group holds its mixer weakly; a shared pointer would form a cycle and
                    // keep both alive for good.
                    group->mixer_ = mixer;
                    if (auto children = list[i].find("children"); children != list[i].end()) {
                        if (!children->is_array())
                            throw std::runtime_error(at + ": \"children\" must be an array");
                        readLevel(*children, group.get(), group->children_, at + ".children", depth + 1);
                    }
                    // Moving the pointer does not move the group itself, so the parent_ links its
                    // children already hold stay valid.
                    out.push_back(std::move(group));
                }
            };
        readLevel(*groups, nullptr, mixer->groups_, "groups", 0);
    } catch (const std::exception& e) {
        if (error) *error = "cannot read audio mixer " + name + ": " + e.what();
        return nullptr;
    }
    return mixer;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::AllGroups() const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    std::function<void(const std::vector<std::shared_ptr<AudioMixerGroup>>&)> walk = [&](const auto& list) {
        for (const auto& g : list) {
            out.push_back(g);
            walk(g->children());
        }
    };
    walk(groups_);
    return out;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : AllGroups()) {
        const std::string path = g->path();
        const bool whole = path == subPath;
        // The size check comes first because the index below would wrap around for an equal
        // length. For "Master/Music", "Music" leaves index 6, a slash, and matches; "sic" leaves
        // index 8, a "u", and does not.
        const bool tail = path.size() > subPath.size() && path.ends_with(subPath) &&
                          path[path.size() - subPath.size() - 1] == '/';
        if (subPath.empty() || whole || tail) out.push_back(std::move(g));
    }
    return out;
}

}  // namespace engine
