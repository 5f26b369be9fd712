#pragma once
// Repeating and one-shot timers for native game code, stepped on every physics step with
// unscaled time. Timers live in a singly linked list (newest first) behind a sentinel; finished
// records go to a free list and are reused, so steady use allocates nothing.
// Main thread only.

#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "app/BehaviourSingleton.h"
#include "platform/engine/Object.h"

namespace GameCore {

class TimerManager : public BehaviourSingleton<TimerManager> {
public:
    // A timer callback with an identity (OnStopInvoke finds a timer by it) and an optional
    // target object: once the target is destroyed the timer is dropped without being called.
    class Action {
    public:
        Action() = default;
        // A free callback: equal only to itself and its copies, so keep it to stop the timer.
        template <class F>
            requires(std::invocable<F&> && !std::is_same_v<std::remove_cvref_t<F>, Action>)
        Action(F&& fn)  // NOLINT: implicit, so lambdas can be passed directly
            : fn_(std::make_shared<const std::function<void()>>(std::forward<F>(fn))) {}

        // A callback belonging to a scene object or behaviour; equal only to its copies.
        static Action Bind(const std::shared_ptr<engine::Object>& target, std::function<void()> fn);

        // target->method(). Equal to every Action made from the same target and method, so a
        // timer can be stopped without keeping the Action. Holds the target weakly.
        template <class T>
            requires std::derived_from<T, engine::Object>
        static Action Method(const std::shared_ptr<T>& target, void (T::*method)()) {
            std::weak_ptr<T> weak = target;
            Action action = Bind(target, [weak, method] {
                if (auto strong = weak.lock()) ((*strong).*method)();
            });
            action.methodType_ = typeid(MethodKey<T>);
            action.methodKey_ = std::make_shared<const MethodKey<T>>(MethodKey<T>{method});
            action.methodEquals_ = &MethodKey<T>::Equals;
            return action;
        }

        void operator()() const {
            if (fn_ && *fn_) (*fn_)();
        }
        explicit operator bool() const { return fn_ && *fn_; }
        // True when the callback had a target and that target is gone or destroyed.
        bool TargetDestroyed() const;
        bool operator==(const Action& other) const;

    private:
        template <class T>
        struct MethodKey {
            void (T::*method)();
            static bool Equals(const void* a, const void* b) {
                return static_cast<const MethodKey*>(a)->method == static_cast<const MethodKey*>(b)->method;
            }
        };

        std::shared_ptr<const std::function<void()>> fn_;
        std::weak_ptr<engine::Object> target_;
        const void* targetAddress_ = nullptr;
        bool hasTarget_ = false;
        std::type_index methodType_ = typeid(void);
        std::shared_ptr<const void> methodKey_;
        bool (*methodEquals_)(const void*, const void*) = nullptr;
    };

    // One timer record; recycled through the free list.
    struct Entity {
        Action action;
        float intervalTime = 0;
        float nextTime = 0;  // unscaled time at which it fires next
        bool once = false;
        Entity* next = nullptr;
        bool stopped = false;  // stopped from inside a callback; unlinked by the step walk
    };

    TimerManager() = default;
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // Adds a timer firing every intervalTime seconds of unscaled time (once: a single time).
    // firstCall: due at once (fires on the next physics step); otherwise after one interval.
    // An empty callback is ignored.
    void OnTimeInvoke(float intervalTime, Action action, bool firstCall, bool once);
    // Removes the first timer (newest first) whose callback equals `action`.
    void OnStopInvoke(const Action& action);

    // The free list: take a record (or make one), give one back with its callback cleared.
    Entity* createEntity();
    void pushEntity(Entity* entity);

    // Timers in the list, for tools and tests.
    int ActiveCount() const;

protected:
    void FixedUpdate() override;

private:
    void FireDueTimers();
    // Unlinks `entity`, whose predecessor is normally `prev`; callbacks may have inserted new
    // timers after the sentinel since, so the predecessor is looked up again when needed.
    Entity* Unlink(Entity* prev, Entity* entity);

    Entity header;           // sentinel: header.next is the newest timer
    Entity* cache = nullptr;  // free list
    std::deque<Entity> storage;  // owns every record; deque keeps their addresses stable
    bool stepping = false;
};

}  // namespace GameCore
