// UI snapshots: draw order by canvas sorting, masks, fills, text, and a sample screen compared
// with its stored picture within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UiSnapshot.h"

namespace {

using engine::Color;
using engine::GameObject;

// Draws small canvases to PNG bytes, decodes them again and compares pixels with expected colours
// or with a stored picture. SetUp fixes a screen of 320 by 200 with one root canvas; the tests
// place rectangles with Box and Fill, then read the result through Render and At. Positions are
// counted from the bottom left throughout, and only At turns them into rows of the decoded
// picture, which start at the top. The resolution is global engine state, so TearDown resets the
// engine after each test.
class UiSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetResolution(320, 200);
        root = GameObject::Create("Canvas");
        root->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Engine::Reset(); }

    // An object with a rectangle at (x, y, w, h) in screen pixels from the bottom left.
    std::shared_ptr<GameObject> Box(const std::string& name, float x, float y, float w, float h, GameObject* parent) {
        auto go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = engine::RectTransform::Ensure(go.get());
        // Both anchors and the pivot sit in the bottom left corner. With the anchors in one point
        // sizeDelta is the full size, and the anchored position is the offset of the rectangle's
        // own bottom left corner from the parent's.
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_sizeDelta({w, h});
        rt->set_anchoredPosition({x, y});
        return go;
    }
    std::shared_ptr<engine::Image> Fill(const std::string& name, float x, float y, float w, float h, Color c,
                                        GameObject* parent) {
        auto image = Box(name, x, y, w, h, parent)->AddComponent<engine::Image>();
        image->color = c;
        return image;
    }
    static std::shared_ptr<engine::Texture2D> Render() {
        auto t = std::make_shared<engine::Texture2D>(0, 0);
        // EXPECT is needed here, because the ASSERT macros return without a value and would not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(t->LoadImage(UiSnapshot::RenderPng()));
        return t;
    }
    // The colour at (x, y) counted from the bottom left, as the model places things.
    static Color At(const engine::Texture2D& t, int x, int y) {
        // Rows are stored from the top, so y is turned over: in a picture 200 high, y = 20 is row
        // 179. With four bytes to a pixel, (20, 20) then starts at (179 * 320 + 20) * 4 = 229200.
        // The caller must keep x and y inside the picture, as they are not checked.
        const int row = t.height() - 1 - y;
        const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
        const auto& p = t.pixels();
        return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, p[i + 3] / 255.0f};
    }
    static bool Near(Color a, Color b) {
        // 0.02 of 255 is about 5, so a channel may be off by 5 steps to absorb rounding. Alpha is
        // not compared.
        return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
    }
    std::shared_ptr<GameObject> root;
};

TEST_F(UiSnapshotTest, HigherSortingOrderDrawsOnTopAndHierarchyOrderWithinACanvas) {
    Fill("red", 10, 10, 100, 100, {1, 0, 0, 1}, root.get());
    auto over = Box("over", 0, 0, 320, 200, root.get());
    auto canvas = over->AddComponent<engine::Canvas>();
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(5);
    // Blue covers 50 to 150 on both axes and red 10 to 110, so (70, 70) lies in both and shows
    // which canvas wins. (70, 20) lies in red and green but below blue, and so tests the order
    // inside the root canvas.
    Fill("blue", 50, 50, 100, 100, {0, 0, 1, 1}, over.get());
    Fill("green", 60, 10, 20, 20, {0, 1, 0, 1}, root.get());  // later in the root canvas, still below blue
    auto t = Render();
    EXPECT_EQ(t->width(), 320);
    EXPECT_TRUE(Near(At(*t, 20, 20), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(*t, 70, 20), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(At(*t, 70, 70), {0, 0, 1, 1}));   // blue over red
    EXPECT_TRUE(Near(At(*t, 300, 190), {0.12f, 0.12f, 0.12f, 1}));  // background
}

TEST_F(UiSnapshotTest, MasksClipTheirChildrenAndFillsDrawTheirPart) {
    auto frame = Fill("frame", 100, 50, 100, 100, {1, 1, 1, 1}, root.get());
    frame->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
    // On screen this strip covers x 90 to 290 and y 90 to 110, while the frame covers x 100 to
    // 200. (95, 100) is therefore in the strip but outside the mask, and (150, 60) is in the frame
    // but outside the strip.
    Fill("inside", -10, 40, 200, 20, {1, 0, 0, 1}, frame->gameObject());  // spills out both sides
    auto bar = Fill("bar", 10, 170, 100, 10, {0, 1, 0, 1}, root.get());
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    // A quarter of the 100 wide bar ends at x = 10 + 25 = 35, so the sample at 20 is filled and
    // the one at 60 is not.
    bar->set_fillAmount(0.25f);
    auto t = Render();
    EXPECT_TRUE(Near(At(*t, 150, 100), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(*t, 95, 100), {0.12f, 0.12f, 0.12f, 1}));   // clipped
    EXPECT_TRUE(Near(At(*t, 150, 60), {0.12f, 0.12f, 0.12f, 1}));   // the mask's own graphic hidden
    EXPECT_TRUE(Near(At(*t, 20, 175), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(At(*t, 60, 175), {0.12f, 0.12f, 0.12f, 1}));   // beyond a quarter
}

TEST_F(UiSnapshotTest, TextIsDrawnWithARealFontInItsColour) {
    auto label = Box("label", 10, 80, 300, 40, root.get())->AddComponent<engine::Text>();
    label->text = "Marlin";
    label->fontSize = 32;
    label->color = {1, 1, 0, 1};
    label->alignment = engine::TextAnchor::MiddleCenter;
    auto t = Render();
    // Counts pixels in the label's own box, 300 by 40. Softened glyph edges blend with the
    // background and do not count, so the lower bound is about solid strokes, and the upper bound
    // of 6000 is half the box.
    int yellow = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 10; x < 310; ++x) yellow += Near(At(*t, x, y), {1, 1, 0, 1}) ? 1 : 0;
    EXPECT_GT(yellow, 200);       // glyph pixels
    EXPECT_LT(yellow, 300 * 40 / 2);  // but not a filled box
}

// A small login screen; compared with the stored picture.
TEST_F(UiSnapshotTest, SampleScreenMatchesItsStoredPicture) {
    Fill("backdrop", 0, 0, 320, 200, {0.15f, 0.2f, 0.3f, 1}, root.get());
    auto panel = Fill("panel", 40, 30, 240, 140, {0.9f, 0.9f, 0.85f, 1}, root.get());
    auto title = Box("title", 0, 105, 240, 30, panel->gameObject())->AddComponent<engine::Text>();
    title->text = "Login";
    title->fontSize = 20;
    title->color = {0.1f, 0.1f, 0.1f, 1};
    title->alignment = engine::TextAnchor::MiddleCenter;
    auto list = Fill("servers", 20, 50, 200, 40, {1, 1, 1, 1}, panel->gameObject());
    list->gameObject()->AddComponent<engine::Mask>();
    // The entries start at -30, 30, 90, 150 and 210 in a list 200 wide. The mask cuts the first to
    // its right 20 pixels and hides the fifth entirely, so the picture covers clipping on both
    // sides.
    for (int i = 0; i < 5; ++i)
        Fill("server" + std::to_string(i), -30.0f + 60 * i, 5, 50, 30, {0.3f, 0.5f + 0.1f * i, 0.8f, 1},
             list->gameObject());
    auto bar = Fill("progress", 20, 20, 200, 12, {0.2f, 0.7f, 0.3f, 1}, panel->gameObject());
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->set_fillAmount(0.6f);
    const std::string png = UiSnapshot::RenderPng();
    const std::string stored = std::string(MARLIN_SOURCE_DIR) + "/ui/tests/data/sample_screen.png";
    // With the variable set, the picture is rewritten before it is read, so such a run compares
    // the new picture with itself. The temporary stream closes at the end of the statement, which
    // puts all bytes in the file before it is opened for reading.
    if (std::getenv("MARLIN_UPDATE_SNAPSHOTS")) std::ofstream(stored, std::ios::binary) << png;
    std::ifstream in(stored, std::ios::binary);
    ASSERT_TRUE(in) << "no stored picture " << stored;
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::Texture2D expected(0, 0), actual(0, 0);
    ASSERT_TRUE(expected.LoadImage(bytes.str()));
    ASSERT_TRUE(actual.LoadImage(png));
    // The sizes must agree before the loop, because it uses the actual picture's indices on the
    // expected pixels as well; a mismatch ends the test here.
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    // Font versions move glyph edges a little: allow small differences on few pixels.
    size_t differing = 0;
    for (size_t i = 0; i < actual.pixels().size(); i += 4) {
        int worst = 0;
        // A pixel is judged by its worst colour channel, so a large shift in one channel is not
        // averaged away by the other two. Alpha is left out.
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(actual.pixels()[i + c] - expected.pixels()[i + c]));
        differing += worst > 24 ? 1 : 0;
    }
    // The byte count over 4 is the number of pixels and a hundredth of that is the limit: 320 *
    // 200 = 64000 pixels allow at most 639 that differ by more than 24.
    EXPECT_LT(differing, actual.pixels().size() / 4 / 100) << "pixels differing from the stored picture";
}

}  // namespace
