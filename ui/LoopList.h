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
