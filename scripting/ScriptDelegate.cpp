/*
 * Callbacks sit in shared entries, so Invoke can run a copied list while a callback adds or
 * removes others: the removed flag reaches the copy, and an added callback waits for the next
 * Invoke.
 */
#include "scripting/ScriptDelegate.h"

#include <algorithm>

namespace GameLogic {

namespace {
bool Same(const engine::CallablePtr& a, const engine::CallablePtr& b) { return a == b || (a && b && a->Equals(*b)); }
}  // namespace

void ScriptDelegate::Add(engine::CallablePtr fn) {
    if (!fn) return;
    auto entry = std::make_shared<Entry>();
    entry->fn = std::move(fn);
    entries_.push_back(std::move(entry));
}

void ScriptDelegate::Remove(const engine::CallablePtr& fn) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (Same((*it)->fn, fn)) {
            (*it)->removed = true;
            // A reverse iterator's base() lies one past its element, so it is advanced first.
            entries_.erase(std::next(it).base());
            return;
        }
    }
}

void ScriptDelegate::Clear() {
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
}

void ScriptDelegate::Invoke(const engine::ValueArray& args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (!entry->removed && entry->fn) entry->fn->Call(args);
    }
}

}  // namespace GameLogic
