/*
 * Keeps the list of running sequences and advances it once per frame. The factory calls take a
 * started sequence from the pool, list it and return it for the caller to fill with nodes. Update
 * steps the listed sequences, then takes the finished ones off the list and releases them.
 * Stopping only marks a sequence, so an action may stop others during the pass without disturbing
 * the iteration.
 */
#include "effects/ActionSequenceSystem.h"

#include <algorithm>

#include "app/BaseLogger.h"
#include "platform/engine/Time.h"

namespace Corvane {

namespace {

// The engine's `==` on objects: a destroyed object equals null.
bool SameObject(const std::shared_ptr<engine::Object>& a, const std::shared_ptr<engine::Object>& b) {
    const bool aliveA = engine::IsAlive(a);
    const bool aliveB = engine::IsAlive(b);
    // With at least one side gone, they match only if both are: null equals a destroyed object,
    // but neither equals a live one.
    if (!aliveA || !aliveB) return aliveA == aliveB;
    return a == b;
}

}  // namespace

ActionSequenceSystem::ActionSequenceSystem() { listSequence.reserve(64); }

ActionSequence::Ptr ActionSequenceSystem::List(ActionSequence::Ptr sequence) {
    if (auto system = Instance()) system->listSequence.push_back(sequence);
    return sequence;
}

ActionSequence::Ptr ActionSequenceSystem::GetSequence(const std::shared_ptr<engine::Object>& id) {
    // The sequence is listed while still empty, and an empty one is finished by its first Update.
    // Callers therefore have to append their nodes before the system's next pass.
    return List(ActionSequence::GetInstance(id));
}

ActionSequence::Ptr ActionSequenceSystem::GetSequence() { return List(ActionSequence::GetInstance()); }

ActionSequence::Ptr ActionSequenceSystem::Delayer(float delay, std::function<void()> action) {
    auto sequence = GetSequence();
    // One node completes per frame at most, so the action runs on the frame after the one that
    // ends the wait.
    sequence->Interval(delay).Action(std::move(action));
    return sequence;
}

void ActionSequenceSystem::LogLooperStart(bool isActionAtStart) {
    GameCore::BaseLogger::Log(isActionAtStart ? "WWWWWWWWWWWWWWWWWWWWWWWWWWW isActionAtStart"
                                              : "WWWWWWWWWWWWWWWWWWWWWWWWWWW isActionAtStart not");
}

ActionSequence::Ptr ActionSequenceSystem::Looper(float interval, int loopTime, bool isActionAtStart,
                                                 std::function<void()> action) {
    LogLooperStart(isActionAtStart);
    return FillLooper(GetSequence(), interval, loopTime, isActionAtStart, std::move(action));
}

ActionSequence::Ptr ActionSequenceSystem::Looper(float interval, int loopTime, bool isActionAtStart,
                                                 std::function<void(int)> action) {
    return FillLooper(GetSequence(), interval, loopTime, isActionAtStart, std::move(action));
}

void ActionSequenceSystem::StopSequenceByID(const std::shared_ptr<engine::Object>& id) {
    for (const auto& sequence : listSequence)
        if (SameObject(sequence->id(), id)) sequence->Stop();
}

void ActionSequenceSystem::SetStopSequenceID(const std::shared_ptr<engine::Object>& id) {
    if (auto system = Existing()) system->StopSequenceByID(id);
}

void ActionSequenceSystem::Update() {
    const float deltaTime = static_cast<float>(engine::Time::deltaTime());
    // Sequences listed by an action during this pass wait for the next frame.
    const size_t count = listSequence.size();
    bool anyFinished = false;
    for (size_t i = 0; i < count && i < listSequence.size(); ++i) {
        // The list keeps the sequence alive through its step: only this pass's end removes any.
        ActionSequence* sequence = listSequence[i].get();
        sequence->Update(deltaTime);
        // Also catches sequences stopped since the last pass. One that a later sequence's action
        // stops after its own step may be noticed only in the next frame.
        anyFinished = anyFinished || sequence->isFinshed();
    }
    if (anyFinished) ReleaseFinished();
}

void ActionSequenceSystem::ReleaseFinished() {
    // Unlisted before release, so a sequence handed out again by the pool is never listed twice.
    std::vector<ActionSequence::Ptr> finished;
    // A stable partition keeps the running sequences in their listed order, so they are still
    // stepped in the order they were created.
    auto kept = std::stable_partition(listSequence.begin(), listSequence.end(),
                                      [](const ActionSequence::Ptr& s) { return !s->isFinshed(); });
    finished.assign(kept, listSequence.end());
    listSequence.erase(kept, listSequence.end());
    for (const auto& sequence : finished) sequence->Release();
}

}  // namespace Corvane
