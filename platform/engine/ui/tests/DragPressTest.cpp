#include <gtest/gtest.h>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/tests/UiScene.h"

namespace engine::uitest {
namespace {

class DragPressTest : public UiScene {};

// A button inside a draggable panel: once the drag starts the button is released without a
// click, and the panel gets the drag.
TEST_F(DragPressTest, DragFromButtonReleasesItWithoutClick) {
    auto panel = PlaceWith<Recorder>("Panel", 0, 0, 600, 600);
    auto button = PlaceWith<Button>("B", 0, 0, 100, 100, panel->gameObject());
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press(50, 50);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    MoveTo(80, 50);
    EXPECT_NE(button->currentSelectionState(), SelectionState::Pressed);
    Release(80, 50);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(panel->log->begin(), panel->log->end(), "Panel:drag"), 1);
    EXPECT_EQ(std::count(panel->log->begin(), panel->log->end(), "Panel:end"), 1);
}

}  // namespace
}  // namespace engine::uitest
