#pragma once
// A horizontal page view: settles on whole pages after a drag, turns the page by itself every
// 5 seconds (right to the end, then back left, resting one period at the left end) and shows
// a row of page dots. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class Object;
class ScrollRect;
class Transform;
}  // namespace engine

class UUICenterOnChild : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    float scrollSpeed = 8;
    std::shared_ptr<engine::GameObject> uUIGrid;
    std::shared_ptr<engine::ScrollRect> scrollRect;
    std::vector<float> pageArray;
    float targetPagePosition = 0;
    bool isDrag = false;
    int pageCount = 0;
    int currentPage = 0;
    std::vector<std::shared_ptr<engine::GameObject>> items;
    std::shared_ptr<engine::Object> dian_01, dian_02;
    engine::Transform* ScrollView_Tip_Grid = nullptr;
    float Timer = 5;
    bool AbleToRight = true;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void ShowChangePage(int page);
    void ToLeft();
    void ToRight();
    void SetCurrentPageIndex(int index);
    int GetCurrentPageIndex() const { return currentPage; }
    int GetTotalPages() const { return pageCount; }
    // The page nearest a normalised position (the lower one on a tie).
    int NearestPage(float position) const;
    void BuildPages();
    // The set-up done when created; callable again after configuring in code.
    void SetUp();

    const char* TypeName() const override { return "UUICenterOnChild"; }

protected:
    void Awake() override { SetUp(); }
    void OnEnable() override { BuildPages(); }
    void Update() override;

private:
    void AutoMove();
    void GoTo(int page);
};
