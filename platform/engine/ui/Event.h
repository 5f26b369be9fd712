#pragma once
// A multicast event with add/remove listener, as widgets expose for clicks and value changes.
// Listeners are native functions or script callables (Value.h); a callable is removed by
// Callable::Equals, so a script can remove the function it added through another handle.
// Invoke walks a snapshot: a listener added during Invoke waits for the next Invoke, and one
// removed during Invoke is not called afterwards (a released script function never runs).
// A throwing listener is logged and the others still run. Main thread only.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector2.h"

namespace engine {

class GameObject;

// Conversions of event arguments for script listeners.
inline Value ToEventValue(bool v) { return Value(v); }
inline Value ToEventValue(int v) { return Value(v); }
inline Value ToEventValue(float v) { return Value(v); }
inline Value ToEventValue(double v) { return Value(v); }
inline Value ToEventValue(const std::string& v) { return Value(v); }
Value ToEventValue(Vector2 v);           // {"x": .., "y": ..}
Value ToEventValue(GameObject* object);  // an object reference, null for null
template <class T>
Value ToEventValue(const std::shared_ptr<T>& object) {
    return object ? Value::FromObject(object) : Value();
}

// The name scripts know each widget event type by.
template <class... Args>
struct EventClassName;
template <>
struct EventClassName<> {
    static constexpr const char* kName = "engine.WidgetEvent";
};
template <>
struct EventClassName<bool> {
    static constexpr const char* kName = "engine.ToggleEvent";
};
template <>
struct EventClassName<float> {
    static constexpr const char* kName = "engine.SliderEvent";
};
template <>
struct EventClassName<int> {
    static constexpr const char* kName = "engine.DropdownEvent";
};
template <>
struct EventClassName<const std::string&> {
    static constexpr const char* kName = "engine.InputFieldEvent";
};
template <>
struct EventClassName<Vector2> {
    static constexpr const char* kName = "engine.ScrollRectEvent";
};

template <class T>
concept EventValueConvertible = requires(const std::decay_t<T>& v) { ToEventValue(v); };

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // A copy gets its own listener entries (removing from one leaves the other alone).
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Returns the listener's id (> 0); an empty function is refused with 0.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = nextId_++;
        entry->native = std::move(fn);
        entries_.push_back(entry);
        return entry->id;
    }
    // A script callable, called with the arguments converted to Values. Null gives 0.
    int AddListener(CallablePtr fn)
        requires(EventValueConvertible<Args> && ...)
    {
        if (!fn) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = nextId_++;
        entry->callable = std::move(fn);
        entries_.push_back(entry);
        return entry->id;
    }
    // False when no listener has that id.
    bool RemoveListener(int id) {
        return RemoveIf([id](const Entry& e) { return e.id == id; });
    }
    // Removes every callable listener equal to fn; false when there was none.
    bool RemoveListener(const CallablePtr& fn) {
        if (!fn) return false;
        return RemoveIf([&fn](const Entry& e) { return e.callable && e.callable->Equals(*fn); });
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }
    bool HasListeners() const { return !entries_.empty(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;  // shared entries: a removal during the walk is seen
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            if (entry->native) {
                GuardedCall("Event listener", [&] { entry->native(args...); });
            } else if (entry->callable && entry->callable->IsValid()) {
                CallScript(*entry, args...);
            }
        }
    }

    // Script listeners are compared by function, so RemoveListener(f) takes back AddListener(f).
    static void Describe(auto& d) {
        d.Class(EventClassName<Args...>::kName, "A widget event: script functions called when it fires");
        d.Method("AddListener", "adds a function called when the event fires; returns its id",
                 [](Event& e, CallablePtr f) { return e.AddListener(std::move(f)); });
        d.Method("RemoveListener", "removes a function added before; false when it was not there",
                 [](Event& e, CallablePtr f) { return e.RemoveListener(f); });
        d.Method("RemoveAllListeners", "removes every listener", &Event::RemoveAllListeners);
        d.ReadOnly("listenerCount", "number of listeners", &Event::listenerCount);
    }

private:
    struct Entry {
        int id = 0;
        Listener native;
        CallablePtr callable;
        bool removed = false;
    };

    void CallScript(const Entry& entry, Args... args) {
        if constexpr ((EventValueConvertible<Args> && ...)) {
            ValueArray values{ToEventValue(args)...};
            GuardedCall("Event script listener", [&] { entry.callable->Call(values); });
        }
    }

    template <class Pred>
    bool RemoveIf(Pred pred) {
        bool any = false;
        for (auto& e : entries_) {
            if (pred(*e)) {
                e->removed = true;
                any = true;
            }
        }
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
        return any;
    }

    void CopyFrom(const Event& other) {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
        for (const auto& e : other.entries_) entries_.push_back(std::make_shared<Entry>(*e));
        nextId_ = other.nextId_;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace engine
