/*
 * Moves a fixed row of slots along x and exchanges their data indices instead of creating objects.
 * Init builds the row; drags and glides both go through MoveList, which recycles slots at the
 * ends, requests refills and has CaluteScaleOffset restyle them. The end of a drag picks a slot
 * for MoveToIndex, which starts Glide as a coroutine that ends in FinishGlide. The steps share
 * itemList, whose order stops matching the left-to-right order once a slot is recycled, and
 * centerObjListIndex, so Init has to come first.
 */
#include "ui/LoopList.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector3;

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float X(const LoopList::Item& it) { return it.go->transform()->localPosition().x; }
}  // namespace

// With singleDir the configured type is ignored: a shortest way across the ends would run into the
// stops MoveList sets at the first and last entry.
LoopList::EMoveToIndexType LoopList::MoveToIndexType() const {
    return _LoopListType == loopListType::singleDir ? EMoveToIndexType::orderLoop : _moveToIndexType;
}

float LoopList::SlotWidth() const {
    if (!item) return 0;
    return RectTransform::Ensure(item.get())->rect().width;
}

// Indices start at 1, so the modulo works on index - 1; adding _Count lifts a negative remainder.
// With _Count 10, 0 becomes 10 and 11 becomes 1.
int LoopList::Wrap(int index) const {
    if (_Count <= 0) return index;
    return ((index - 1) % _Count + _Count) % _Count + 1;
}

void LoopList::Init(int count, CallBack callBackList, CallBack moveTargetEnd) {
    _Count = count;
    _callBackList = std::move(callBackList);
    _callBackMoveTargetEnd = std::move(moveTargetEnd);
    CreatItem();
}

int LoopList::InitialIndexOfSlot(int slot) const {
    // Slot _viewStartPos shows 1; the run continues cyclically both ways (also when fewer
    // entries than slots lie to its left).
    return Wrap(slot - _viewStartPos + 1);
}

void LoopList::CreatItem() {
    if (!item || !content) return;
    if (_Count == 0) {
        item->SetActive(false);
        return;
    }
    // An even viewCount gets one slot more, so that the total is odd and one slot sits in the
    // middle: 3 visible give 5 slots, 4 give 7.
    creatCount = viewCount + (viewCount % 2 == 0 ? 1 : 0) + 2;
    const float W = SlotWidth();
    RectTransform* contentRect = RectTransform::Ensure(content.get());
    contentRect->set_sizeDelta({W * creatCount, contentRect->sizeDelta().y});
    const Vector3 cp = content->transform()->localPosition();
    content->transform()->set_localPosition({-W * ((creatCount - viewCount) / 2), cp.y, 0});
    // With width 100, five slots and the default change points, left is 170, right 330, center 80
    // (half the span) and centerXPos 250.
    left = W * (_leftChangePointValue + _itemChangeLineOffset);
    right = W * (_rightChangePointValue - _itemChangeLineOffset);
    center = (right - left) * 0.5f;
    centerXPos = W * creatCount * 0.5f;

    engine::Transform* parent = content->transform();
    const int existing = parent->childCount();
    itemList.clear();
    const float templateY = item->transform()->localPosition().y;
    for (int i = 0; i < creatCount; ++i) {
        std::shared_ptr<GameObject> slot;
        if (i < existing) {
            slot = std::static_pointer_cast<GameObject>(parent->GetChild(i)->gameObject()->shared_from_this());
        } else {
            slot = GameObject::Instantiate(item, parent);
        }
        slot->transform()->SetParent(parent, false);
        slot->set_name(std::to_string(i));
        RectTransform* rect = RectTransform::Ensure(slot.get());
        const float w = rect->sizeDelta().x;
        slot->transform()->set_localPosition({w * i + w * 0.5f, templateY, 0});
        slot->transform()->set_localScale(Vector3::one());
        slot->SetActive(true);
        // The resting height is stored because CaluteScaleOffset adds the lift to it anew each
        // time; adding to the current height would build up.
        Item entry{slot, rect, slot->transform()->localPosition().y, InitialIndexOfSlot(i)};
        itemList.push_back(entry);
        if (_callBackList) _callBackList(slot, entry.index, i);
    }
    for (int i = creatCount; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
    leftIndex = itemList.front().index;
    rightIndex = itemList.back().index;
    // This must run before the hiding step, which with -1 relies on the centerObjListIndex found
    // here.
    CaluteScaleOffset(true);
    CaluteItemHideForLoopListType(-1);
}

// f is 1 on the centre line and 0 from left or right outwards. With left 170 and center 80, x 210
// gives 40 / 80 = 0.5, which with _scaling 0.2 means a scale of 0.6.
void LoopList::CaluteScaleOffset(bool isInit) {
    for (size_t i = 0; i < itemList.size(); ++i) {
        Item& it = itemList[i];
        engine::Transform* tr = it.go->transform();
        const float x = tr->localPosition().x;
        float f = x >= centerXPos ? right - x : x - left;
        f = f <= 0 || center <= 0 ? 0 : f / center;
        const float s = 1 + (_scaling - 1) * f;
        tr->set_localScale({s, s, s});
        tr->set_localPosition({x, it.y + f * _offsetY, tr->localPosition().z});
        // Between two rests centerObjListIndex keeps the old slot, apart from the correction
        // MoveList makes on recycling. The rest callback gets the slot number counted from 1 here.
        if (f == 1 || std::fabs(1 - f) < Epsilon) {
            centerObjListIndex = static_cast<int>(i);
            if (isInit && _callBackMoveTargetEnd) _callBackMoveTargetEnd(it.go, it.index, static_cast<int>(i) + 1);
        }
    }
}

// The row is cyclic even for singleDir, so entries from across the seam are hidden: with entry 1
// of 10 in the centre, the slots to its left hold 9 and 10.
void LoopList::CaluteItemHideForLoopListType(int centerObjIndex) {
    if (_LoopListType != loopListType::singleDir || itemList.empty()) return;
    const int c = centerObjIndex < 0 ? centerObjListIndex : centerObjIndex;
    if (c < 0 || c >= static_cast<int>(itemList.size())) return;
    const float cx = X(itemList[static_cast<size_t>(c)]);
    const int ci = itemList[static_cast<size_t>(c)].index;
    for (auto& it : itemList) {
        const float x = X(it);
        const bool hide = (x < cx && it.index > ci) || (x > cx && it.index < ci);
        it.go->SetActive(!hide);
    }
}

void LoopList::MoveList(float x) {
    if (itemList.empty()) return;
    const float s = _moveSpeed * x;
    float a = -s;
    const float W = SlotWidth();
    if (_LoopListType == loopListType::singleDir) {
        const Item& c = itemList[static_cast<size_t>(centerObjListIndex)];
        const float cx = X(c);
        // A step that would carry the first entry past the centre line is cut: at 240 with the
        // line at 250, a step of 30 becomes 10.
        if (c.index == 1 && s < 0 && cx - s > centerXPos) {
            a = centerXPos - cx;
            if (a < Epsilon) return;  // the first entry stops on the centre line
        } else if (c.index == _Count && s > 0 && cx - s < centerXPos) {
            a = centerXPos - cx;
            if (std::fabs(a) < Epsilon) return;  // the last entry stops on the centre line
        }
    }
    if (a == 0) return;
    const int last = static_cast<int>(itemList.size()) - 1;
    for (size_t i = 0; i < itemList.size(); ++i) {
        Item& it = itemList[i];
        engine::Transform* tr = it.go->transform();
        Vector3 p = tr->localPosition();
        p.x += a;
        tr->set_localPosition(p);
        // The one unit of tolerance lets a full step recycle despite rounding. With width 100 and
        // five slots, a slot going from 50 to -50 is below -49 and reappears at 450.
        if (p.x < 1 - W / 2) {
            tr->set_localPosition({p.x + W * creatCount, it.y, p.z});
            // Both ends advance by one entry and the moved slot takes the new right one: ends 9
            // and 3 of 10 become 10 and 4, and the slot shows 4.
            leftIndex = leftIndex + 1 > _Count ? 1 : leftIndex + 1;
            rightIndex = rightIndex + 1 > _Count ? 1 : rightIndex + 1;
            it.index = rightIndex;
            it.go->SetActive(true);
            centerObjListIndex = centerObjListIndex + 1 > last ? 0 : centerObjListIndex + 1;
            isRefreshAllItem = true;
            CaluteItemHideForLoopListType(centerObjListIndex);
        } else if (p.x > W * (creatCount + 0.5f) - 1) {
            tr->set_localPosition({p.x - W * creatCount, it.y, p.z});
            rightIndex = rightIndex - 1 < 1 ? _Count : rightIndex - 1;
            leftIndex = leftIndex - 1 < 1 ? _Count : leftIndex - 1;
            it.index = leftIndex;
            it.go->SetActive(true);
            centerObjListIndex = centerObjListIndex - 1 < 0 ? last : centerObjListIndex - 1;
            isRefreshAllItem = true;
            CaluteItemHideForLoopListType(centerObjListIndex);
        }
        // Once a slot is recycled, it and the slots after it in the list are refilled; a flag set
        // before the call refills them all.
        if (isRefreshAllItem && _callBackList) _callBackList(it.go, it.index, static_cast<int>(i));
    }
    isRefreshAllItem = false;
    CaluteScaleOffset(false);
}

void LoopList::OnBeginDrag(engine::PointerEventData& data) {
    isCanEndDrag = true;
    isRefreshAllItem = true;
    dragPos = beginDragPos = Vector3(data.position);
}

void LoopList::OnDrag(engine::PointerEventData& data) {
    // A drag takes over from a running glide. FinishGlide is then not reached, so isMoveing is
    // cleared here, or MoveToIndex at the end of the drag would return at once.
    if (isMoveing || glide_) {
        StopGlide();
        isMoveing = false;
    }
    MoveList(dragPos.x - data.position.x);
    dragPos = Vector3(data.position);
}

void LoopList::OnEndDrag(engine::PointerEventData& data) {
    endDragPos = Vector3(data.position);
    if (!isCanEndDrag || itemList.empty()) return;
    int chosen = centerObjListIndex;
    float best = centerXPos;
    for (size_t i = 0; i < itemList.size(); ++i) {
        const float d = std::fabs(X(itemList[i]) - centerXPos);
        if (d < best) {
            best = d;
            chosen = static_cast<int>(i);
        }
    }
    // When the old centre slot is still the nearest, a long swipe goes one further. With
    // _moveSpeed 0.2 and limit 70, a swipe of 400 to the right counts as 80 and picks the slot
    // before.
    if (chosen == centerObjListIndex && _canMoveItemOffsetX != 0) {
        const float d = (endDragPos.x - beginDragPos.x) * _moveSpeed;
        if (std::fabs(d) > static_cast<float>(_canMoveItemOffsetX)) chosen += d > 0 ? -1 : 1;
    }
    const int n = static_cast<int>(itemList.size());
    chosen = (chosen % n + n) % n;
    MoveToIndex(itemList[static_cast<size_t>(chosen)].index, chosen, nullptr, nullptr);
    isCanEndDrag = false;
}

void LoopList::MoveToIndex(int index, int objListIndex, CallBack callBack, CallBack moveFailedCallBack) {
    if (isMoveing || itemList.empty()) return;
    isRefreshAllItem = true;
    const Item C = itemList[static_cast<size_t>(centerObjListIndex)];
    const int a = index < _Count ? index : _Count;
    int b = 0, c = 1;
    if (a == -1 || a == -2) {
        b = 1;
        c = a == -1 ? -1 : 1;
    } else if (MoveToIndexType() == EMoveToIndexType::orderLoop) {
        b = std::abs(a - C.index);
        c = a < C.index ? -1 : 1;
    } else {
        // From entry 2 to 9 of 10 it is 3 steps back against 7 forward, so the list goes back;
        // equal distances go forward.
        const int back = _Count > 0 ? (C.index + _Count - a) % _Count : 0;
        const int fwd = _Count > 0 ? (a + _Count - C.index) % _Count : 0;
        b = back < fwd ? back : fwd;
        c = back < fwd ? -1 : 1;
    }
    const float cx = X(C);
    float T;
    if (objListIndex < 0) {
        const float W = C.rect->rect().width;
        T = c * W * b - (centerXPos - cx);
    } else {
        T = X(itemList[static_cast<size_t>(objListIndex % static_cast<int>(itemList.size()))]) - centerXPos;
    }
    const float scaleX = C.go->transform()->localScale().x;
    // Nothing to move: both the failure and the rest callback run, and their third value is the
    // data index, not a slot number.
    if ((a == C.index && std::fabs(cx - centerXPos) < Epsilon && std::fabs(scaleX - _scaling) < Epsilon) ||
        std::fabs(T) < Epsilon) {
        if (moveFailedCallBack) moveFailedCallBack(C.go, C.index, C.index);
        if (_callBackMoveTargetEnd) _callBackMoveTargetEnd(C.go, C.index, C.index);
        return;
    }
    const float duration = _singleMoveItemTargetTime + _moreItemMoveTargetTimeOffset * static_cast<float>(b - 1);
    glide_ = StartCoroutine(Glide(T, duration, std::move(callBack)));
}

engine::Routine LoopList::Glide(float target, float duration, CallBack callBack) {
    isMoveing = true;
    const float D = target / _moveSpeed;
    float moved = 0, elapsed = 0, value = 0;
    while (elapsed < duration) {
        elapsed += static_cast<float>(engine::Time::deltaTime());
        const float t = duration > 0 ? Clamp01(elapsed / duration) : 1;
        value = D * Clamp01(t * curve.Evaluate(t));
        // MoveList shifts relative to the current positions, so just the part gained since the
        // last frame is passed.
        MoveList(value - moved);
        moved = value;
        if (std::fabs(value) >= std::fabs(D)) {
            FinishGlide(callBack);
            co_return;
        }
        co_await engine::NextFrame{};
    }
    // Reached when the duration is not positive or the curve ends below 1; the remaining distance
    // is covered in one move.
    MoveList(D - value);
    FinishGlide(callBack);
    co_await engine::NextFrame{};
}

void LoopList::FinishGlide(const CallBack& callBack) {
    const Item& C = itemList[static_cast<size_t>(centerObjListIndex)];
    if (callBack) callBack(C.go, C.index, centerObjListIndex);
    if (_callBackMoveTargetEnd) _callBackMoveTargetEnd(C.go, C.index, centerObjListIndex);
    // Cleared after the callbacks, so a MoveToIndex called from one of them is ignored.
    isMoveing = false;
}

void LoopList::StopGlide() {
    if (glide_) StopCoroutine(glide_);
    glide_ = nullptr;
}

void LoopList::RecomputeEndIndices() {
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    for (const auto& it : itemList) {
        const float x = X(it);
        if (x < minX) { minX = x; leftIndex = it.index; }
        if (x > maxX) { maxX = x; rightIndex = it.index; }
    }
}

void LoopList::ManaRefresh(int count, int moveToIndex, CallBack callBack) {
    if (itemList.empty()) return;
    _Count = count;
    if (moveToIndex == -1) moveToIndex = itemList[static_cast<size_t>(centerObjListIndex)].index;
    const float templateY = item ? item->transform()->localPosition().y : 0;
    for (size_t i = 0; i < itemList.size(); ++i) {
        Item& it = itemList[i];
        // Entry 1 of 10 gives 9, 10, 1, 2, 3. The single correction suffices for five slots when
        // moveToIndex is within 1..count and count is at least 2.
        int index = moveToIndex + static_cast<int>(i) - 2;  // 2: the centre slot of five
        if (index <= 0) index += _Count;
        else if (index > _Count) index -= _Count;
        it.index = index;
        it.go->set_name(std::to_string(i));
        const float w = it.rect->sizeDelta().x;
        it.go->transform()->set_localPosition({w * i + w / 2, templateY, 0});
        it.go->transform()->set_localScale(Vector3::one());
    }
    RecomputeEndIndices();
    for (size_t i = 0; i < itemList.size(); ++i)
        if (_callBackList) _callBackList(itemList[i].go, itemList[i].index, static_cast<int>(i));
    CaluteScaleOffset(true);
    CaluteItemHideForLoopListType(-1);
    const Item& C = itemList[static_cast<size_t>(centerObjListIndex)];
    if (callBack) callBack(C.go, C.index, centerObjListIndex);
}

// Relabels the slots without moving them. From centre 2 to 9 of 10, the slots 10, 1, 2, 3, 4
// become 7, 8, 9, 10, 1. index has to lie within 1.._Count.
void LoopList::MoveToIndexImmediately(int index) {
    if (itemList.empty()) return;
    const int shift = index - itemList[static_cast<size_t>(centerObjListIndex)].index;
    for (auto& it : itemList) {
        int v = it.index + shift;
        if (v <= 0) v += _Count;
        else if (v > _Count) v -= _Count;
        it.index = v;
    }
    RecomputeEndIndices();
    for (size_t i = 0; i < itemList.size(); ++i)
        if (_callBackList) _callBackList(itemList[i].go, itemList[i].index, static_cast<int>(i));
    const Item& C = itemList[static_cast<size_t>(centerObjListIndex)];
    if (_callBackMoveTargetEnd) _callBackMoveTargetEnd(C.go, index, centerObjListIndex);
    CaluteItemHideForLoopListType(-1);
}

void LoopList::Refresh(int index) {
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (index != 0 || itemList[i].index == 0)
            if (_callBackList) _callBackList(itemList[i].go, itemList[i].index, static_cast<int>(i));
    }
}
