#pragma once
// Plain object singleton: one T per process, created on first access of Instance() and never
// released. T needs a public parameterless constructor. Instance() may be called from any
// thread: the unset instance is tested again under the per-type lock.

#include <atomic>
#include <mutex>

namespace GameCore {

template <class T>
class Singleton {
public:
    // The single T; created on first use. A throwing constructor leaves the instance unset
    // (the exception reaches the caller) so the next call tries again.
    static T* Instance() {
        T* existing = _instance.load(std::memory_order_acquire);
        if (existing) return existing;
        std::lock_guard<std::mutex> guard(_lock);
        existing = _instance.load(std::memory_order_relaxed);
        if (!existing) {
            existing = new T();
            _instance.store(existing, std::memory_order_release);
        }
        return existing;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    // Lives for the process on purpose: managers may still be reached while statics unwind.
    inline static std::atomic<T*> _instance{nullptr};
    inline static std::mutex _lock;  // guards creation of _instance
};

}  // namespace GameCore
