#include "app/GameEvent.h"

#include <algorithm>

namespace GameLogic {

bool GameEvent::SameHandler(const GameEventHandler& a, const GameEventHandler& b) {
    return a == b || (a && b && a->Equals(*b));
}

// A failing handler reaches the caller: script handlers raise their error as an exception.
void GameEvent::Invoke(const GameEventHandler& handler, const engine::ValueArray& args) {
    if (handler) handler->CallRaising(engine::ValueArray{engine::Value(args)});
}

void GameEvent::AddEvent(const std::string& type, const GameEventHandler& handler, bool isUseOnce) {
    if (disposed_) return;
    auto& list = mEventDic[type];  // the type's entry exists from now on, even without a handler
    if (!handler) return;
    for (const auto& existing : list)
        if (SameHandler(existing, handler)) return;
    list.push_back(handler);
    if (isUseOnce && !mUseOnceEventDic.count(type)) mUseOnceEventDic[type] = handler;
}

void GameEvent::RemoveEvent(const std::string& type, const GameEventHandler& handler) {
    if (disposed_) return;
    auto it = mEventDic.find(type);
    if (it != mEventDic.end()) {
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const GameEventHandler& h) { return SameHandler(h, handler); });
        if (found != list.end()) list.erase(found);
    }
    if (IsUseOnce(type, handler)) mUseOnceEventDic.erase(type);
}

void GameEvent::RemoveEvent(const std::string& type) {
    mEventDic.erase(type);
    mUseOnceEventDic.erase(type);
}

void GameEvent::RemoveEvent() {
    mEventDic.clear();
    mUseOnceEventDic.clear();
}

bool GameEvent::IsUseOnce(const std::string& type, const GameEventHandler& handler) const {
    auto it = mUseOnceEventDic.find(type);
    return it != mUseOnceEventDic.end() && SameHandler(it->second, handler);
}

// Walks the live list by position, re-reading it at every step (handlers may add or remove
// handlers, or the whole type). A use-once handler is removed after its visit and the walk
// stays at the position it left, where the next handler has moved.
template <class Visit>
void GameEvent::WalkHandlers(const std::string& type, Visit visit) {
    for (size_t i = 0;;) {
        auto it = mEventDic.find(type);
        if (it == mEventDic.end() || i >= it->second.size()) return;
        GameEventHandler handler = it->second[i];  // a copy: the list may change under the visit
        visit(handler);
        if (IsUseOnce(type, handler)) {
            RemoveEvent(type, handler);
        } else {
            ++i;
        }
    }
}

void GameEvent::DispatchEvent(const std::string& type, const engine::ValueArray& args) {
    if (disposed_) return;
    WalkHandlers(type, [&](const GameEventHandler& handler) { Invoke(handler, args); });
}

void GameEvent::DispatchAsyncEvent(const std::string& type, const engine::ValueArray& args) {
    if (disposed_) return;
    WalkHandlers(type, [&](const GameEventHandler& handler) { mAsyncEventList.push_back({handler, args}); });
}

bool GameEvent::HasEvent(const std::string& type) const { return mEventDic.count(type) != 0; }

size_t GameEvent::HandlerCount(const std::string& type) const {
    auto it = mEventDic.find(type);
    return it == mEventDic.end() ? 0 : it->second.size();
}

void GameEvent::UpdateEvent() {
    if (disposed_) return;
    size_t pending = mAsyncEventList.size();
    for (size_t k = 0; k < pending && !mAsyncEventList.empty(); ++k) {
        GameEventInfo info = std::move(mAsyncEventList.front());
        mAsyncEventList.pop_front();  // taken before the call, so a throwing handler is not retried
        Invoke(info.eventHandler, info.args);
        if (disposed_) return;
    }
}

void GameEvent::Dispose() {
    mEventDic.clear();
    mUseOnceEventDic.clear();
    mAsyncEventList.clear();
    disposed_ = true;
}

}  // namespace GameLogic
