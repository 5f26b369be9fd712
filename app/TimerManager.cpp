/*
 * Steps the timers linked behind the header sentinel. OnTimeInvoke links a record in at the front,
 * FixedUpdate walks the list once, and finished records go through pushEntity to the free list
 * that createEntity draws from. The stepping flag decides who unlinks a stopped timer: outside the
 * walk OnStopInvoke does it at once, during the walk it only marks the record, because
 * FireDueTimers still holds pointers into the list.
 */
#include "app/TimerManager.h"

#include "platform/engine/Time.h"

namespace GameCore {

TimerManager::Action TimerManager::Action::Bind(const std::shared_ptr<engine::Object>& target,
                                                std::function<void()> fn) {
    Action action(std::move(fn));
    action.target_ = target;
    // Kept for comparison alone: it still identifies the target after the weak reference has
    // expired, and is not dereferenced.
    action.targetAddress_ = target.get();
    action.hasTarget_ = true;
    return action;
}

bool TimerManager::Action::TargetDestroyed() const {
    if (!hasTarget_) return false;
    return !engine::IsAlive(target_.lock());
}

bool TimerManager::Action::operator==(const Action& other) const {
    if (methodEquals_ || other.methodEquals_) {
        // The type test must come first. If just one side was made by Method, the other's type is
        // still void, so the test fails before a null methodEquals_ could be called.
        return methodType_ == other.methodType_ && targetAddress_ == other.targetAddress_ &&
               methodEquals_(methodKey_.get(), other.methodKey_.get());
    }
    return fn_ && fn_ == other.fn_;
}

TimerManager::Entity* TimerManager::createEntity() {
    if (cache) {
        Entity* entity = cache;
        cache = entity->next;
        entity->next = nullptr;
        entity->stopped = false;
        return entity;
    }
    return &storage.emplace_back();
}

void TimerManager::pushEntity(Entity* entity) {
    if (!entity) return;
    // Releases the callback's captures now instead of holding them until the record is reused.
    entity->action = Action();
    entity->stopped = false;
    entity->next = cache;
    cache = entity;
}

void TimerManager::OnTimeInvoke(float intervalTime, Action action, bool firstCall, bool once) {
    if (!action) return;
    Entity* entity = createEntity();
    entity->action = std::move(action);
    entity->intervalTime = intervalTime;
    entity->once = once;
    const float now = static_cast<float>(engine::Time::unscaledTime());
    entity->nextTime = firstCall ? now : now + intervalTime;
    // Inserting at the front puts a timer added by a callback behind the walk, so it is first
    // looked at on the next step.
    entity->next = header.next;
    header.next = entity;
}

void TimerManager::OnStopInvoke(const Action& action) {
    for (Entity* prev = &header; prev->next; prev = prev->next) {
        Entity* entity = prev->next;
        if (entity->stopped || !(entity->action == action)) continue;
        if (stepping) {
            // The step walk may be standing on this record: mark it and let the walk unlink it.
            entity->stopped = true;
            entity->action = Action();
        } else {
            prev->next = entity->next;
            pushEntity(entity);
        }
        return;
    }
}

int TimerManager::ActiveCount() const {
    int count = 0;
    for (const Entity* e = header.next; e; e = e->next)
        if (!e->stopped) ++count;
    return count;
}

void TimerManager::FixedUpdate() { FireDueTimers(); }

void TimerManager::FireDueTimers() {
    if (!header.next) return;
    const float now = static_cast<float>(engine::Time::unscaledTime());
    stepping = true;
    Entity* prev = &header;
    Entity* entity = header.next;
    while (entity) {
        bool finished = entity->stopped;
        // At most one call per step, and nextTime advances by the interval rather than from now,
        // so late timers catch up. With interval 0.5 and nextTime 10.0, a step at 11.2 fires once
        // and sets 10.5; the next two steps fire again and reach 11.5.
        if (!finished && now > entity->nextTime) {
            if (entity->action.TargetDestroyed()) {
                finished = true;
            } else {
                // A copy: the callback may stop its own timer, which clears the record's action.
                Action action = entity->action;
                action();
                finished = entity->once || entity->stopped;
            }
            if (!finished) entity->nextTime += entity->intervalTime;
        }
        if (finished) {
            entity = Unlink(prev, entity);
        } else {
            prev = entity;
            entity = entity->next;
        }
    }
    stepping = false;
}

TimerManager::Entity* TimerManager::Unlink(Entity* prev, Entity* entity) {
    if (prev->next != entity) {
        // The search has no end check, so the entity must still be in the list.
        prev = &header;
        while (prev->next != entity) prev = prev->next;
    }
    // Read before pushEntity, which overwrites next with the free-list link.
    Entity* following = entity->next;
    prev->next = following;
    pushEntity(entity);
    return following;
}

}  // namespace GameCore
