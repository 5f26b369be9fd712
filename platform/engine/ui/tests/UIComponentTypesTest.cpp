/*
 * Checks that registered UI components survive the two ways of making objects from data: copying a
 * live object and instantiating a parsed prefab. The fixture registers the types on top of the
 * UiScene set-up, then the tests build objects under canvasObject and compare screen rectangles
 * and widget state with worked values. Prefabs go through Parse and then Instantiate, and one test
 * feeds in values that one of these steps has to refuse.
 */
#include "platform/engine/ui/UIComponentTypes.h"

#include <gtest/gtest.h>

#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/tests/UiScene.h"

namespace engine::uitest {
namespace {

class UIComponentTypesTest : public UiScene {
protected:
    // Registration runs again before each test, so no test depends on another having run first;
    // registering a type twice is allowed.
    void SetUp() override {
        UiScene::SetUp();
        RegisterUIComponentTypes();
    }
};

TEST_F(UIComponentTypesTest, CopyKeepsLayoutAndWidgetState) {
    auto original = Place("Panel", 30, 40, 120, 60);
    original->GetComponent<Image>()->color = Color(1, 0, 0, 0.5f);
    original->AddComponent<Button>()->set_interactable(false);
    auto slider = original->AddComponent<Slider>();
    // The maximum is raised first so that 4 lies within the range when the value is set.
    slider->set_maxValue(10);
    slider->set_value(4);
    auto copy = GameObject::Instantiate(original, canvasObject->transform());
    ASSERT_NE(copy, nullptr);
    // The rectangle is compared in screen space, so this covers the copied size and anchoring as
    // well as its place under the canvas.
    EXPECT_EQ(copy->GetComponent<RectTransform>()->screenRect(), Rect(30, 40, 120, 60));
    EXPECT_EQ(copy->GetComponent<Image>()->color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable());
    EXPECT_EQ(copy->GetComponent<Slider>()->value(), 4);
}

TEST_F(UIComponentTypesTest, PrefabConfiguresWidgets) {
    const char* json = R"({"name": "Login", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "sizeDelta": [300, 40], "anchoredPosition": [10, 20]}},
        {"type": "InputField", "fields": {"characterLimit": 4, "contentType": 2, "text": "12345"}}],
      "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Name", "fontSize": 20}}]}]})";
    std::string error;
    auto prefab = Prefab::Parse("Login", json, &error);
    // A null prefab ends the test here, before it is dereferenced, and prints the parser's
    // message.
    ASSERT_NE(prefab, nullptr) << error;
    auto login = prefab->Instantiate(canvasObject->transform());
    ASSERT_NE(login, nullptr);
    // Anchors and pivot all sit at the lower left corner, so the anchored position (10, 20) is
    // directly the rectangle's corner on screen.
    EXPECT_EQ(login->GetComponent<RectTransform>()->screenRect(), Rect(10, 20, 300, 40));
    // The configured text has five characters and the limit is four, so the last one is dropped:
    // the limit holds for text from a prefab too.
    EXPECT_EQ(login->GetComponent<InputField>()->text(), "1234");
    auto label = login->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text, "Name");
    EXPECT_EQ(label->fontSize, 20);
}

// The content is named by its path and the movement type by its name; with only the vertical
// axis on, a diagonal drag moves the content up and a drag past the top edge is held there.
TEST_F(UIComponentTypesTest, PrefabScrollViewScrollsAlongItsConfiguredAxis) {
    // The view covers y 100 to 300. Its content is 600 high and starts 400 below the view's lower
    // edge, at y -300, so it ends at 300: the two top edges meet before any drag.
    const char* json = R"({"name": "List", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "sizeDelta": [200, 200], "anchoredPosition": [100, 100]}},
        {"type": "Image"},
        {"type": "ScrollRect", "fields": {"content": "Content", "horizontal": false, "movementType": "Clamped"}}],
      "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "sizeDelta": [200, 600], "anchoredPosition": [0, -400]}}]}]})";
    std::string error;
    auto prefab = Prefab::Parse("List", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto list = prefab->Instantiate(canvasObject->transform());
    ASSERT_NE(list, nullptr);
    auto view = list->GetComponent<ScrollRect>();
    auto content = list->transform()->Find("Content")->gameObject()->GetComponent<RectTransform>();
    // The reference is held weakly, hence the lock. It must be the child of this very instance,
    // the one found by the same path from the list.
    ASSERT_EQ(view->content.lock(), content);
    EXPECT_EQ(view->movementType, MovementType::Clamped);
    Frame();

    // The first move only gets the drag going. The second goes from (200, 200) to (250, 250): y
    // rises by 50, from -300 to -250, while x stays at 100 because horizontal is off.
    Press(150, 150);
    MoveTo(200, 200);
    MoveTo(250, 250);
    Release(250, 250);
    EXPECT_EQ(content->screenRect(), Rect(100, -250, 200, 600));  // the drag counts from past the threshold

    Press(150, 250);
    MoveTo(150, 200);
    // Counted from y 200, this asks for 200 downwards, which would put the content at -450. It
    // stops at -300, where its top edge (-300 + 600) is level with the view's top at 300.
    MoveTo(150, 0);
    Release(150, 0);
    EXPECT_EQ(content->screenRect(), Rect(100, -300, 200, 600));
}

// Anchors from a prefab keep the object's position: a content rectangle anchored at the left
// edge of a left-pivoted parent starts at that edge, and a copy lands where the original is.
TEST_F(UIComponentTypesTest, PrefabAnchorsKeepThePositionAndCopiesFollow) {
    const char* json = R"({"name": "Servers", "components": [
        {"type": "RectTransform", "fields": {"pivot": [0, 0.5], "anchoredPosition": [-285, 100], "sizeDelta": [570, 90]}}],
      "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                              "sizeDelta": [570, 90]}}]},
                   {"name": "Stretched", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [1, 0],
                                              "sizeDelta": [-20, -10], "anchoredPosition": [-5, 5]}}]}]})";
    std::string error;
    auto prefab = Prefab::Parse("Servers", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto servers = prefab->Instantiate(canvasObject->transform());
    ASSERT_NE(servers, nullptr);
    // Takes the root as a parameter so that the same paths can be looked up in the original and in
    // its copy.
    auto rectOf = [](const std::shared_ptr<GameObject>& root, const char* path) {
        return root->transform()->Find(path)->gameObject()->GetComponent<RectTransform>()->screenRect();
    };
    // No anchors are given for the root, and the result fits anchors at the canvas centre, (640,
    // 360): x is 640 - 285 = 355, and y is 360 + 100 less half the height, 45, which gives 415.
    EXPECT_EQ(servers->GetComponent<RectTransform>()->screenRect(), Rect(355, 415, 570, 90));
    EXPECT_EQ(rectOf(servers, "Content"), Rect(355, 415, 570, 90));
    // Stretched over the parent, the size is the parent's plus sizeDelta: 570 - 20 = 550 by 90 -
    // 10 = 80. The pivot is the lower right corner, placed at (925 - 5, 415 + 5) = (920, 420), so
    // the left edge is 920 - 550 = 370.
    EXPECT_EQ(rectOf(servers, "Stretched"), Rect(370, 420, 550, 80));
    auto copy = GameObject::Instantiate(servers, canvasObject->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(rectOf(copy, "Content"), Rect(355, 415, 570, 90));
    EXPECT_EQ(rectOf(copy, "Stretched"), Rect(370, 420, 550, 80));
}

TEST_F(UIComponentTypesTest, WrongFieldValuesAreRefused) {
    // One kind of mistake per entry: an enum number out of range, a colour with too few parts, a
    // string where a pair of numbers belongs, and an unknown enum name.
    const char* bad[] = {
        R"({"name": "X", "components": [{"type": "Canvas", "fields": {"renderMode": 7}}]})",
        R"({"name": "X", "components": [{"type": "Image", "fields": {"color": [1, 0]}}]})",
        R"({"name": "X", "components": [{"type": "RectTransform", "fields": {"pivot": "middle"}}]})",
        R"({"name": "X", "components": [{"type": "ScrollRect", "fields": {"movementType": "Springy"}}]})",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        auto prefab = Prefab::Parse("X", json, nullptr);
        // Either step may do the refusing. The null check comes first, so Instantiate is called
        // only on a prefab that parsed.
        EXPECT_TRUE(prefab == nullptr || prefab->Instantiate() == nullptr);
    }
}

}  // namespace
}  // namespace engine::uitest
