/*
 * Steps a list of pooled nodes one at a time, repeats the list as often as asked and then marks
 * itself finished. The builder calls append nodes; each Update adds the frame time to timeAxis and
 * asks the current node whether it is done. Wait nodes subtract their interval from that time, and
 * action nodes read cycles. Finishing only sets a flag: the nodes and the sequence return to their
 * pools in Release, which the owner of the list calls.
 */
#include "effects/ActionSequence.h"

#include "effects/ActionNode.h"
#include "effects/ActionNodeAction.h"
#include "effects/ActionNodeCondition.h"
#include "effects/ActionNodeInterval.h"

namespace Corvane {

ActionCustom::ObjectPool<ActionSequence> ActionSequence::opSequences(64);

ActionSequence::ActionSequence() { nodes.reserve(8); }

ActionSequence& ActionSequence::Append(std::shared_ptr<ActionNode> node) {
    nodes.push_back(std::move(node));
    return *this;
}

ActionSequence& ActionSequence::Interval(float interval) { return Append(ActionNodeInterval::Get(interval)); }

ActionSequence& ActionSequence::Action(std::function<void()> action) {
    return Append(ActionNodeAction::Get(std::move(action)));
}

ActionSequence& ActionSequence::Action(std::function<void(int)> actionLoop) {
    return Append(ActionNodeAction::Get(std::move(actionLoop)));
}

ActionSequence& ActionSequence::Condition(std::function<bool()> condition) {
    return Append(ActionNodeCondition::Get(std::move(condition)));
}

ActionSequence& ActionSequence::Loop(int loopTime) {
    // Stored as repeats after the first run: Loop(3) keeps 2, so the list ends with cycles_ at 0,
    // 1 and 2, and the third end finishes it. Zero and negative values are kept as they are.
    loopTime_ = loopTime > 0 ? loopTime - 1 : loopTime;
    return *this;
}

ActionSequence& ActionSequence::Start(const std::shared_ptr<engine::Object>& id) {
    // The unbound Start has to run first, because it clears id_ and sets isWithoutID.
    Start();
    id_ = id;
    isWithoutID = false;
    return *this;
}

ActionSequence& ActionSequence::Start() {
    curNodeIndex = 0;
    timeAxis = 0;
    isFinshed_ = false;
    cycles_ = 0;
    id_.reset();
    isWithoutID = true;
    return *this;
}

void ActionSequence::Stop() {
    id_.reset();
    isFinshed_ = true;
    loopTime_ = 0;
    cycles_ = 0;
}

void ActionSequence::Restart() {
    curNodeIndex = 0;
    timeAxis = 0;
    ++cycles_;
}

// An empty id_ alone cannot tell a sequence that was never bound from one whose object is gone;
// isWithoutID makes that difference.
bool ActionSequence::HasLiveOwner() const { return isWithoutID || engine::IsAlive(id_.lock()); }

void ActionSequence::Update(float deltaTime) {
    if (isFinshed_) return;
    if (!HasLiveOwner() || nodes.empty()) {
        isFinshed_ = true;
        return;
    }
    timeAxis += deltaTime;
    if (curNodeIndex < 0 || curNodeIndex >= static_cast<int>(nodes.size())) {
        EndOfNodes();
        return;
    }
    // Stays alive while it runs even if its action releases this sequence: release hands the
    // node to its pool, which holds it.
    ActionNode* node = nodes[static_cast<size_t>(curNodeIndex)].get();
    // A node that is not done keeps its index and is asked again next frame.
    if (!node->Update(*this)) return;
    if (isFinshed_) return;  // the node's action stopped this sequence
    ++curNodeIndex;
    if (curNodeIndex < static_cast<int>(nodes.size())) return;
    EndOfNodes();
}

void ActionSequence::EndOfNodes() {
    if (loopTime_ < 0 || cycles_ < loopTime_) {
        ++cycles_;
        curNodeIndex = 0;
        // Time left over from the last wait is dropped here, so each repeat measures its waits
        // from zero.
        timeAxis = 0;
        return;
    }
    isFinshed_ = true;
}

void ActionSequence::Release() {
    cycles_ = 0;
    id_.reset();
    // Nodes first: once in the pool this sequence may be handed out again.
    std::vector<std::shared_ptr<ActionNode>> released;
    // The swap leaves nodes without its reserved capacity, so it is reserved again for the next
    // user.
    released.swap(nodes);
    nodes.reserve(8);
    for (const auto& node : released) node->Release();
    opSequences.Release(shared_from_this());
}

ActionSequence::Ptr ActionSequence::GetInstance(const std::shared_ptr<engine::Object>& id) {
    auto sequence = opSequences.Get();
    sequence->Start(id);
    return sequence;
}

ActionSequence::Ptr ActionSequence::GetInstance() {
    auto sequence = opSequences.Get();
    sequence->Start();
    return sequence;
}

}  // namespace Corvane
