#pragma once
// A horizontal carousel: a few slots copied from one template show an endless (or
// one-directional) run of data entries 1..Count. Dragging shifts the slots; a slot leaving one
// end moves to the other and shows the next entry, so slots are recycled and only re-filled.
// The slot on the centre line is scaled and lifted; when a drag ends the list glides to the
// nearest slot (one further for a long swipe) along its curve. The fill callback and the
// rest callback get (slot object, data index, a third value as documented per occasion).
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class Coroutine;
class GameObject;
class RectTransform;
}  // namespace engine

class LoopList : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    struct Item {
        std::shared_ptr<engine::GameObject> go;
        engine::RectTransform* rect = nullptr;
        float y = 0;
        int index = 0;
    };
    enum class loopListType { Loop = 0, singleDir = 1 };
    enum class EMoveToIndexType { orderLoop = 0, shortDistance = 1 };
    using CallBack = std::function<void(const std::shared_ptr<engine::GameObject>&, int, int)>;

    // Configured on the object.
    std::shared_ptr<engine::GameObject> item;     // the template; its width is the slot width
    std::shared_ptr<engine::GameObject> content;  // parent of the slots
    EMoveToIndexType _moveToIndexType = EMoveToIndexType::shortDistance;
    loopListType _LoopListType = loopListType::Loop;
    int viewCount = 0;
    int _viewStartPos = 0;
    float _moveSpeed = 0.2f;
    float _scaling = 0.2f;
    float _offsetY = 0.2f;
    float _itemChangeLineOffset = 0.2f;
    float _leftChangePointValue = 1.5f;
    float _rightChangePointValue = 3.5f;
    // Progress factor of the glide; a flat 1 (plain linear glide) unless the design sets one.
    engine::AnimationCurve curve = engine::AnimationCurve::Constant(0, 1, 1);
    float _singleMoveItemTargetTime = 0.5f;
    float _moreItemMoveTargetTimeOffset = 0.05f;
    int _canMoveItemOffsetX = 70;

    // State.
    int creatCount = 0;
    int _Count = 0;
    std::vector<Item> itemList;
    CallBack _callBackList;
    CallBack _callBackMoveTargetEnd;
    int leftIndex = 0, rightIndex = 0;
    int centerObjListIndex = 0;
    float centerXPos = 0;
    float left = 0, right = 0, center = 0;
    static constexpr float Epsilon = 0.001f;
    bool bool_IsDebug = false;
    bool isCanEndDrag = false;
    bool isRefreshAllItem = false;
    engine::Vector3 dragPos, endDragPos, beginDragPos;
    bool isMoveing = false;

    EMoveToIndexType MoveToIndexType() const;
    void set_MoveToIndexType(EMoveToIndexType type) { _moveToIndexType = type; }

    void Init(int count, CallBack callBackList, CallBack moveTargetEnd);
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // data index `index` (or slot `objListIndex` when >= 0) glides to the centre;
    // -1 / -2 step one entry back / forward. Ignored while gliding.
    void MoveToIndex(int index, int objListIndex, CallBack callBack, CallBack moveFailedCallBack);
    // Shifts every slot by -_moveSpeed * x content units and recycles.
    void MoveList(float x);
    void ManaRefresh(int count, int moveToIndex, CallBack callBack);
    void MoveToIndexImmediately(int index);
    void Refresh(int index);
    void CaluteScaleOffset(bool isInit);
    void CaluteItemHideForLoopListType(int centerObjIndex);

    // The slot width (template width), 0 without a template.
    float SlotWidth() const;
    bool HasGlide() const { return glide_ != nullptr; }

    const char* TypeName() const override { return "LoopList"; }

    static void Describe(auto& d) {
        using L = LoopList;
        d.Class("LoopList", "A horizontal carousel of recycled slots showing data entries 1..Count",
                engine::BaseClass<engine::Behaviour>);
        d.Enumeration("loopListType", "endless or one-directional",
                      engine::Values<loopListType>{{"Loop", loopListType::Loop}, {"singleDir", loopListType::singleDir}});
        d.Enumeration("EMoveToIndexType", "how a target index is reached in Loop mode",
                      engine::Values<EMoveToIndexType>{{"orderLoop", EMoveToIndexType::orderLoop},
                                                        {"shortDistance", EMoveToIndexType::shortDistance}});
        d.Configured("item", "the template slot; its width is the slot width", &L::item);
        d.Configured("content", "parent of the slots", &L::content);
        d.Configured("_moveToIndexType", "how a target index is reached in Loop mode", &L::_moveToIndexType);
        d.Configured("_LoopListType", "endless or one-directional", &L::_LoopListType);
        // Bounded: a negative count would leave no slots, a huge one would copy the template without end.
        d.Configured("viewCount", "number of visible slots", &L::viewCount, engine::Range<int>{0, 100});
        d.Configured("_viewStartPos", "slot that shows data index 1 at creation", &L::_viewStartPos);
        d.Configured("_moveSpeed", "content units per pointer pixel", &L::_moveSpeed);
        d.Configured("_scaling", "scale of a slot exactly at the centre", &L::_scaling);
        d.Configured("_offsetY", "extra height of a slot exactly at the centre", &L::_offsetY);
        d.Configured("_itemChangeLineOffset", "narrows the scaling band on both sides, in slot widths",
                     &L::_itemChangeLineOffset);
        d.Configured("_leftChangePointValue", "left edge of the scaling band, in slot widths", &L::_leftChangePointValue);
        d.Configured("_rightChangePointValue", "right edge of the scaling band, in slot widths", &L::_rightChangePointValue);
        d.Configured("curve", "progress curve of the glide", &L::curve);
        d.Configured("_singleMoveItemTargetTime", "glide time in seconds for one step", &L::_singleMoveItemTargetTime);
        d.Configured("_moreItemMoveTargetTimeOffset", "extra glide seconds per further step",
                     &L::_moreItemMoveTargetTimeOffset);
        d.Configured("_canMoveItemOffsetX", "swipe length (scaled) that advances one slot; 0 disables",
                     &L::_canMoveItemOffsetX);
        d.ReadOnly("creatCount", "number of slots", &L::creatCount);
        d.ReadOnly("_Count", "number of data entries", &L::_Count);
        d.ReadOnly("leftIndex", "data index at the left end", &L::leftIndex);
        d.ReadOnly("rightIndex", "data index at the right end", &L::rightIndex);
        d.ReadOnly("centerObjListIndex", "slot index of the centre slot", &L::centerObjListIndex);
        d.ReadOnly("centerXPos", "centre line, in content coordinates", &L::centerXPos);
        d.ReadOnly("isMoveing", "a glide is running", &L::isMoveing);
        d.ReadOnly("isCanEndDrag", "a drag began and has not ended", &L::isCanEndDrag);
        d.Property("MoveToIndexType", "orderLoop for a singleDir list, else _moveToIndexType; writing sets _moveToIndexType",
                   &L::MoveToIndexType, &L::set_MoveToIndexType);
        d.Method("MoveList", "shifts every slot by -_moveSpeed * x content units and recycles", &L::MoveList);
        d.Method("MoveToIndexImmediately", "re-numbers the slots so data index comes to the centre, without gliding",
                 &L::MoveToIndexImmediately);
        d.Method("Refresh", "calls the fill callback for every slot (index 0: only slots showing 0)", &L::Refresh);
    }

private:
    void CreatItem();
    int InitialIndexOfSlot(int slot) const;
    void StopGlide();
    engine::Routine Glide(float target, float duration, CallBack callBack);
    void FinishGlide(const CallBack& callBack);
    void RecomputeEndIndices();
    int Wrap(int index) const;

    std::shared_ptr<engine::Coroutine> glide_;
};
