/*
 * Keeps, for each controller layer, the index of the state being played and the seconds spent in
 * it. Setting a controller sizes that list to the controller's layers, and the same index is then
 * used for both. Both Play overloads look a state up by hash with Find, then hand it to Enter,
 * which sets the layer's state and clock; Update moves the clocks on through Advance. Normalised
 * time is not stored but worked out from the seconds when a state record is asked for.
 */
#include "platform/engine/Animator.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/Crc32.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return fullPathHash == hash || shortNameHash == hash;
}

int Animator::StringToHash(std::string_view name) {
    const uint32_t crc = Crc32::Of(name);
    int hash;
    // Copies the bits instead of converting the value, so a CRC with its top bit set becomes a
    // negative number: 0xFFFFFFFF reads as -1.
    std::memcpy(&hash, &crc, sizeof hash);
    return hash;
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Emptying the list first makes resize build fresh entries with state -1. A layer whose
    // defaultState is out of range then plays nothing, rather than keeping an index that belonged
    // to the previous controller.
    layers_.clear();
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& layer = controller_->layers[i];
        const int start = layer.defaultState;
        if (start >= 0 && start < static_cast<int>(layer.states.size())) Enter(static_cast<int>(i), start, 0);
    }
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller_) return -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

const AnimatorControllerState* Animator::StateOf(int layerIndex) const {
    if (!controller_ || layerIndex < 0 || layerIndex >= layerCount()) return nullptr;
    const int state = layers_[static_cast<size_t>(layerIndex)].state;
    const auto& states = controller_->layers[static_cast<size_t>(layerIndex)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(state)];
}

// Checks neither index: callers pass ones that StateOf or the loops in Find have already bounded.
std::string Animator::FullPath(int layerIndex, int stateIndex) const {
    const auto& layer = controller_->layers[static_cast<size_t>(layerIndex)];
    return layer.name + "." + layer.states[static_cast<size_t>(stateIndex)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    AnimatorStateInfo info;
    const AnimatorControllerState* state = StateOf(layerIndex);
    if (!state) return info;
    const int stateIndex = layers_[static_cast<size_t>(layerIndex)].state;
    info.fullPathHash = StringToHash(FullPath(layerIndex, stateIndex));
    info.shortNameHash = StringToHash(state->name);
    info.length = state->motion ? state->motion->length : 0;
    info.loop = state->motion && state->motion->isLooping;
    const float seconds = layers_[static_cast<size_t>(layerIndex)].seconds;
    // 2.5 seconds into a 2-second clip gives 1.25. A state of length 0 stays at 0, which also
    // avoids dividing by zero.
    info.normalizedTime = info.length > 0 ? seconds / info.length : 0;
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int /*layerIndex*/) const { return {}; }

bool Animator::Find(int hash, int layer, int* foundLayer, int* foundState) const {
    if (!controller_) return false;
    for (int l = 0; l < layerCount(); ++l) {
        // A negative layer searches them all, while one past the last matches nothing and ends in
        // false.
        if (layer >= 0 && l != layer) continue;
        const auto& states = controller_->layers[static_cast<size_t>(l)].states;
        for (int s = 0; s < static_cast<int>(states.size()); ++s) {
            // The first match in layer order, then state order, wins, so a short name used in two
            // layers selects the earlier one unless the full path or a layer is given.
            if (StringToHash(FullPath(l, s)) == hash || StringToHash(states[static_cast<size_t>(s)].name) == hash) {
                *foundLayer = l;
                *foundState = s;
                return true;
            }
        }
    }
    return false;
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int foundLayer = 0, foundState = 0;
    if (!Find(StringToHash(stateName), layer, &foundLayer, &foundState)) {
        Debug::LogWarning("Animator " + objectName() + ": no state '" + std::string(stateName) + "' to play");
        return false;
    }
    Enter(foundLayer, foundState, normalizedTime);
    return true;
}

bool Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    int foundLayer = 0, foundState = 0;
    if (!Find(stateNameHash, layer, &foundLayer, &foundState)) {
        Debug::LogWarning("Animator " + objectName() + ": no state with hash " + std::to_string(stateNameHash) +
                          " to play");
        return false;
    }
    Enter(foundLayer, foundState, normalizedTime);
    return true;
}

void Animator::Enter(int layerIndex, int stateIndex, float normalizedTime) {
    auto& playback = layers_[static_cast<size_t>(layerIndex)];
    playback.state = stateIndex;
    const auto& state = controller_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(stateIndex)];
    const float length = state.motion ? state.motion->length : 0;
    // Reverses the division in GetCurrentAnimatorStateInfo: 0.5 in a 3-second clip starts at 1.5
    // seconds.
    playback.seconds = length > 0 ? normalizedTime * length : 0;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

void Animator::Advance(float deltaTime) {
    // The clock is not wrapped at the clip's length, looping or not, so completed passes remain
    // countable.
    for (auto& playback : layers_)
        if (playback.state >= 0) playback.seconds += deltaTime;
}

void Animator::Update() { Advance(static_cast<float>(Time::deltaTime()) * speed); }

}  // namespace engine
