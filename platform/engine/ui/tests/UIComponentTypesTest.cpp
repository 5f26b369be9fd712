/*
 * Checks that UI components survive being copied and can be built from prefab JSON. The fixture
 * registers the component types on top of the usual scene; the tests then go through
 * GameObject::Instantiate, or Prefab::Parse followed by Instantiate, and look at the resulting
 * widgets. Field values pass through the widgets' own rules, so a character limit also cuts text
 * that comes from JSON.
 */
#include "platform/engine/ui/UIComponentTypes.h"

#include <gtest/gtest.h>

#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/tests/UiScene.h"

namespace engine::uitest {
namespace {

class UIComponentTypesTest : public UiScene {
protected:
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
    // The maximum goes up first because set_value clamps to the current range; the copy likewise
    // needs a range that admits 4 to keep the value.
    slider->set_maxValue(10);
    slider->set_value(4);
    auto copy = GameObject::Instantiate(original, canvasObject->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<RectTransform>()->screenRect(), Rect(30, 40, 120, 60));
    EXPECT_EQ(copy->GetComponent<Image>()->color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable());
    EXPECT_EQ(copy->GetComponent<Slider>()->value(), 4);
}

TEST_F(UIComponentTypesTest, PrefabConfiguresWidgets) {
    // The limit of 4 applies to the text in the same field list, so "12345" ends as "1234".
    const char* json = R"({"name": "Login", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "sizeDelta": [300, 40], "anchoredPosition": [10, 20]}},
        {"type": "InputField", "fields": {"characterLimit": 4, "contentType": 2, "text": "12345"}}],
      "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Name", "fontSize": 20}}]}]})";
    std::string error;
    auto prefab = Prefab::Parse("Login", json, &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto login = prefab->Instantiate(canvasObject->transform());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->GetComponent<RectTransform>()->screenRect(), Rect(10, 20, 300, 40));
    EXPECT_EQ(login->GetComponent<InputField>()->text(), "1234");
    auto label = login->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text, "Name");
    EXPECT_EQ(label->fontSize, 20);
}

TEST_F(UIComponentTypesTest, WrongFieldValuesAreRefused) {
    const char* bad[] = {
        R"({"name": "X", "components": [{"type": "Canvas", "fields": {"renderMode": 7}}]})",
        R"({"name": "X", "components": [{"type": "Image", "fields": {"color": [1, 0]}}]})",
        R"({"name": "X", "components": [{"type": "RectTransform", "fields": {"pivot": "middle"}}]})",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        auto prefab = Prefab::Parse("X", json, nullptr);
        // A bad value may be refused by Parse or later by Instantiate; either counts. The null
        // test comes first, so Instantiate is not called on a missing prefab.
        EXPECT_TRUE(prefab == nullptr || prefab->Instantiate() == nullptr);
    }
}

}  // namespace
}  // namespace engine::uitest
