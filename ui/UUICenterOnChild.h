#pragma once
// A horizontal page view: settles on whole pages after a drag, turns the page by itself every
// 5 seconds (right to the end, then back left, resting one period at the left end) and shows
// a row of page dots. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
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

    static void Describe(auto& d) {
        using U = UUICenterOnChild;
        d.Class("UUICenterOnChild", "A horizontal page view that settles on whole pages and turns them by itself",
                engine::BaseClass<engine::Behaviour>);
        d.Configured("scrollSpeed", "approach rate towards the target page", &U::scrollSpeed);
        d.Configured("uUIGrid", "the container whose active children are the pages", &U::uUIGrid);
        d.Field("isDrag", "a drag is in progress (the view does not glide meanwhile)", &U::isDrag);
        d.Field("AbleToRight", "the automatic turn goes rightwards", &U::AbleToRight);
        d.Field("Timer", "seconds to the next automatic turn", &U::Timer);
        d.ReadOnly("pageCount", "number of pages", &U::pageCount);
        d.ReadOnly("currentPage", "index of the current page", &U::currentPage);
        d.ReadOnly("targetPagePosition", "normalised position the view glides to", &U::targetPagePosition);
        d.Method("ToLeft", "one page left when possible", &U::ToLeft);
        d.Method("ToRight", "one page right when possible", &U::ToRight);
        d.Method("ShowChangePage", "highlights the dot of a page", &U::ShowChangePage);
        d.Method("SetCurrentPageIndex", "makes a page current and the target (outside the pages: ignored)",
                 &U::SetCurrentPageIndex);
        d.Method("GetCurrentPageIndex", "index of the current page", &U::GetCurrentPageIndex);
        d.Method("GetTotalPages", "number of pages", &U::GetTotalPages);
        d.Method("BuildPages", "re-reads the pages from uUIGrid", &U::BuildPages);
        d.Method("SetUp", "takes the scroll view, pages, dot sprites and dot row (run when created)", &U::SetUp);
    }

protected:
    void Awake() override { SetUp(); }
    void OnEnable() override { BuildPages(); }
    void Update() override;

private:
    void AutoMove();
    void GoTo(int page);
};
