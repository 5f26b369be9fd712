/*
 * Snaps a horizontal scroll view to pages and flips through them on a timer. BuildPages gives each
 * active child of the grid a scroll position from 0 to 1, GoTo makes one of them the target, and
 * Update glides there. SetUp has to run first, with uUIGrid already assigned, because it fills the
 * scroll view, pages and marker sprites that the other methods use.
 */
#include "ui/UUICenterOnChild.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UiAssets.h"

void UUICenterOnChild::SetUp() {
    scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
    BuildPages();
    dian_01 = UiAssets::Load("Dian_01");
    dian_02 = UiAssets::Load("Dian_02");
    engine::Transform* parent = gameObject()->transform()->parent();
    ScrollView_Tip_Grid = parent ? parent->Find("ScrollView_Tip/Grid") : nullptr;
}

void UUICenterOnChild::BuildPages() {
    items.clear();
    pageArray.clear();
    if (!uUIGrid) {
        pageCount = 0;
        return;
    }
    engine::Transform* grid = uUIGrid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
        engine::GameObject* page = grid->GetChild(i)->gameObject();
        if (page->activeSelf())
            items.push_back(std::static_pointer_cast<engine::GameObject>(page->shared_from_this()));
    }
    pageCount = static_cast<int>(items.size());
    // Five pages sit at 0, 0.25, 0.5, 0.75 and 1; a single page gets 0, which avoids dividing by
    // zero.
    for (int i = 0; i < pageCount; ++i)
        pageArray.push_back(pageCount > 1 ? static_cast<float>(i) / static_cast<float>(pageCount - 1) : 0.0f);
}

// With five pages, 0.6 gives page 2 (at 0.5). On a tie the lower page wins, and without pages the
// result is 0.
int UUICenterOnChild::NearestPage(float position) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(pageArray.size()); ++i)
        if (std::fabs(pageArray[static_cast<size_t>(i)] - position) <
            std::fabs(pageArray[static_cast<size_t>(best)] - position))
            best = i;
    return best;
}

void UUICenterOnChild::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    // During a drag the position is left alone, so the glide does not pull against the user.
    if (!isDrag && scrollRect) {
        const float current = scrollRect->horizontalNormalizedPosition();
        float t = scrollSpeed * dt;
        t = t > 1 ? 1 : t;
        scrollRect->set_horizontalNormalizedPosition(current + (targetPagePosition - current) * t);
    }
    Timer -= dt;
    if (Timer <= 0) {
        Timer = 5;
        AutoMove();
    }
}

// Sets only the target; the movement happens in Update. The page is not checked, so callers must
// pass an index that exists in pageArray.
void UUICenterOnChild::GoTo(int page) {
    currentPage = page;
    targetPagePosition = pageArray.empty() ? 0 : pageArray[static_cast<size_t>(page)];
}

// Moves back and forth instead of wrapping. With three pages and AbleToRight set, the calls from
// page 0 lead to 1, 2, 1, 0, then rest on 0 for one call while the direction turns, then to 1
// again.
void UUICenterOnChild::AutoMove() {
    if (pageCount == 0) return;
    if (currentPage < pageCount - 1 && AbleToRight) {
        GoTo(currentPage + 1);
        ShowChangePage(currentPage);
        return;
    }
    AbleToRight = false;
    if (currentPage < 1) {
        AbleToRight = true;
        ShowChangePage(currentPage);
        return;
    }
    GoTo(currentPage - 1);
    ShowChangePage(currentPage);
}

void UUICenterOnChild::OnBeginDrag(engine::PointerEventData&) { isDrag = true; }

void UUICenterOnChild::OnEndDrag(engine::PointerEventData&) {
    isDrag = false;
    if (pageArray.empty()) return;
    const float position = scrollRect ? scrollRect->horizontalNormalizedPosition() : 0;
    // Aims at the page nearest to where the drag left the view, so it never stays between two
    // pages.
    GoTo(NearestPage(position));
    ShowChangePage(currentPage);
}

void UUICenterOnChild::ShowChangePage(int page) {
    if (!ScrollView_Tip_Grid) return;
    for (int i = 0; i < ScrollView_Tip_Grid->childCount(); ++i) {
        auto image = ScrollView_Tip_Grid->GetChild(i)->gameObject()->GetComponent<engine::Image>();
        // Page p is marked on child p + 1, so page 0 lights the second child.
        if (image) image->sprite = i == page + 1 ? dian_02 : dian_01;
    }
}

void UUICenterOnChild::ToLeft() {
    if (currentPage > 0) GoTo(currentPage - 1);
}

void UUICenterOnChild::ToRight() {
    if (currentPage < pageCount - 1) GoTo(currentPage + 1);
}

void UUICenterOnChild::SetCurrentPageIndex(int index) {
    // An index out of range is ignored and the current target stays.
    if (index < 0 || index >= pageCount) return;
    GoTo(index);
}
