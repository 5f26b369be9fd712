// Util's component lookups and replacing add by type name, the quiet setters' empty events,
// and sprites loaded from atlases with their language variant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "ui/UiAssets.h"
#include "ui/UiUtil.h"
#include "ui/tests/ScratchEngine.h"

namespace {

using engine::GameObject;
using GameLogic::UiUtil;

class UiUtilLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiUtil::m_lan = 0;
        sink = engine::Debug::AddSink([this](engine::LogType type, const std::string& m) {
            if (type == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveSink(sink);
        UiUtil::m_lan = 0;
        engine::PlayerPrefs::DeleteKey("multi_language");
        UiAssets::SetLoader(nullptr);
    }
    std::vector<std::string> Errors() {
        engine::Debug::DispatchPending();
        return errors;
    }
    marlin::testing::ScratchEngine engine_;
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(UiUtilLookupTest, GetFindsTheNamedTypeAtThePath) {
    auto root = GameObject::Create("root");
    auto icon = GameObject::Create("icon");
    // The row object has no variable of its own, so the next line reaches it as the icon's parent
    // to hang it under the root.
    icon->transform()->SetParent(GameObject::Create("row")->transform(), false);
    icon->transform()->parent()->SetParent(root->transform(), false);
    auto image = icon->AddComponent<engine::Image>();
    auto own = root->AddComponent<engine::Slider>();
    EXPECT_EQ(UiUtil::Get(root->transform(), "row/icon", "Image"), image);
    EXPECT_EQ(UiUtil::Get(root->transform(), "", "Slider"), own);  // the empty path is the object itself
    // A registered type that is absent, a path that leads nowhere and a null root all give null
    // without logging. Only the misspelt type name further down counts as an error.
    EXPECT_EQ(UiUtil::Get(root->transform(), "row/icon", "Slider"), nullptr);
    EXPECT_EQ(UiUtil::Get(root->transform(), "row/missing", "Image"), nullptr);
    EXPECT_EQ(UiUtil::Get(nullptr, "row/icon", "Image"), nullptr);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(UiUtil::Get(root->transform(), "row/icon", "Imagee"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(errors[0], "Util.Get: no component type \"Imagee\"");
}

TEST_F(UiUtilLookupTest, AddReplacesEveryComponentOfTheType) {
    auto go = GameObject::Create("panel");
    // Two toggles, so that replacing only the first one found would leave a count of 2 below. The
    // slider shows that other types on the object are left alone.
    auto first = go->AddComponent<engine::Toggle>();
    auto second = go->AddComponent<engine::Toggle>();
    auto slider = go->AddComponent<engine::Slider>();
    auto added = UiUtil::Add(go.get(), "Toggle");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(slider->IsDestroyed());
    EXPECT_EQ(go->GetComponents<engine::Toggle>().size(), 1u);
    EXPECT_EQ(go->GetComponent<engine::Toggle>(), added);  // found at once, not after the frame
    EXPECT_NE(UiUtil::Add(go.get(), "Image"), nullptr);  // none before: just added
    EXPECT_EQ(UiUtil::Add(nullptr, "Image"), nullptr);
    EXPECT_TRUE(Errors().empty());
    // An unknown name neither adds nor removes anything: the toggle is the same object and the
    // image count is still 1 from the add above. The single error also shows that the null object
    // was passed over silently.
    EXPECT_EQ(UiUtil::Add(go.get(), "NoSuchType"), nullptr);
    EXPECT_EQ(go->GetComponent<engine::Toggle>(), added);  // unchanged
    EXPECT_EQ(go->GetComponents<engine::Image>().size(), 1u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(errors[0], "Util.Add: no component type \"NoSuchType\"");
}

// Each quiet setter on its widget: the bound listener stays silent, listeners on the kind's
// empty event hear the set, and the widget's own event is back afterwards.
TEST_F(UiUtilLookupTest, QuietSettersLendTheEmptyEventWhileSetting) {
    auto go = GameObject::Create("form");
    auto slider = go->AddComponent<engine::Slider>();
    auto toggle = go->AddComponent<engine::Toggle>();
    auto input = go->AddComponent<engine::InputField>();
    auto bar = go->AddComponent<engine::Scrollbar>();
    auto dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
    // The two lists tell which event was raised: own is filled by listeners on the widgets'
    // events, empty by listeners on UiUtil's static ones.
    std::vector<std::string> own, empty;
    slider->onValueChanged.AddListener([&](float) { own.push_back("slider"); });
    toggle->onValueChanged.AddListener([&](bool) { own.push_back("toggle"); });
    input->onValueChanged.AddListener([&](const std::string&) { own.push_back("input"); });
    bar->onValueChanged.AddListener([&](float) { own.push_back("bar"); });
    dropdown->onValueChanged.AddListener([&](int) { own.push_back("dropdown"); });
    // These listeners refer to local variables while the events are static, so they must be
    // removed before the test returns. The ids are stored in the order slider, toggle, input,
    // scrollbar, dropdown, and the removals below index them by that order.
    const int ids[] = {
        UiUtil::emptySliderEvent.AddListener([&](float v) { empty.push_back("slider " + std::to_string(v)); }),
        UiUtil::emptyToggleEvent.AddListener([&](bool v) { empty.push_back(v ? "toggle on" : "toggle off"); }),
        UiUtil::emptyInputFieldEvent.AddListener([&](const std::string& v) { empty.push_back("input " + v); }),
        UiUtil::emptyScrollEvent.AddListener([&](float v) { empty.push_back("bar " + std::to_string(v)); }),
        UiUtil::emptyDropdownEvent.AddListener([&](int v) { empty.push_back("dropdown " + std::to_string(v)); }),
    };
    UiUtil::SliderSet(go.get(), 0.5f);
    UiUtil::ToggleSet(go.get(), true);
    UiUtil::InputFieldSet(go.get(), "hi");
    UiUtil::ScrollbarSet(go.get(), 0.25f);
    UiUtil::DropdownSet(go.get(), 2);
    EXPECT_TRUE(own.empty());
    // The whole list is compared, so each setter must raise its lent event exactly once and in
    // call order. std::to_string prints six decimals, hence 0.500000 for 0.5.
    EXPECT_EQ(empty, (std::vector<std::string>{"slider 0.500000", "toggle on", "input hi", "bar 0.250000", "dropdown 2"}));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(input->text(), "hi");
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    EXPECT_EQ(dropdown->value(), 2);
    UiUtil::emptySliderEvent.RemoveListener(ids[0]);
    UiUtil::emptyToggleEvent.RemoveListener(ids[1]);
    UiUtil::emptyInputFieldEvent.RemoveListener(ids[2]);
    UiUtil::emptyScrollEvent.RemoveListener(ids[3]);
    UiUtil::emptyDropdownEvent.RemoveListener(ids[4]);

    // Direct sets use values other than the quiet ones, for example 0.5 to 0.1 on the slider, so
    // each is a real change. One entry per widget in own proves that its event came back with the
    // listener attached.
    slider->set_value(0.1f);
    toggle->set_isOn(false);
    input->set_text("ho");
    bar->set_value(0.75f);
    dropdown->set_value(0);
    EXPECT_EQ(own, (std::vector<std::string>{"slider", "toggle", "input", "bar", "dropdown"}));
    EXPECT_EQ(slider->onValueChanged.listenerCount(), 1);
    EXPECT_EQ(UiUtil::emptySliderEvent.listenerCount(), 0);
}

TEST_F(UiUtilLookupTest, AtlasSpritesFollowTheStoredLanguage) {
    auto atlas = std::make_shared<engine::SpriteAtlas>("Common", 256, 64);
    ASSERT_TRUE(atlas->Add("title_zh", {0, 0, 64, 32}, {0.5f, 0.5f}));
    ASSERT_TRUE(atlas->Add("title_jp", {64, 0, 64, 32}, {0.5f, 0.5f}));
    ASSERT_TRUE(atlas->Add("coin", {128, 0, 32, 32}, {0.5f, 0.5f}));
    std::vector<std::string> loads;
    // The return type is spelled out because the lambda yields an atlas pointer that must convert
    // to the loader's Object pointer. Every requested name is recorded, known or not.
    UiAssets::SetLoader([&](const std::string& name) -> std::shared_ptr<engine::Object> {
        loads.push_back(name);
        return name == "Common" ? atlas : nullptr;
    });
    struct Case {
        int storedCode;  // 0: none stored (the origin language, 0)
        const char* name;
        const char* shown;
    };
    // With no stored code the name stays as it is; code 10203 turns the _zh ending into _jp; coin
    // has no language ending and passes unchanged under the same code.
    const Case cases[] = {{0, "title_zh", "title_zh"}, {10203, "title_zh", "title_jp"}, {10203, "coin", "coin"}};
    for (const Case& c : cases) {
        // Cleared for each row so that the code is read from the preference again, not carried
        // over from the row before.
        UiUtil::m_lan = 0;
        if (c.storedCode) engine::PlayerPrefs::SetInt("multi_language", c.storedCode);
        else engine::PlayerPrefs::DeleteKey("multi_language");
        auto sprite = UiUtil::LoadSprite("Common", c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->name(), c.shown);
        // Compares pointers, so the atlas has to hand out the same sprite object for the same
        // name.
        EXPECT_EQ(sprite, atlas->GetSprite(c.shown));
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"Common", "Common", "Common"}));  // the atlas, by its name

    auto image = GameObject::Create("pic")->AddComponent<engine::Image>();
    // The image is checked with no frame step in between: with this loader the sprite is set
    // before the call returns.
    UiUtil::LoadSpriteAsync("Common", "coin", image.get());
    EXPECT_EQ(image->sprite, atlas->GetSprite("coin"));
    std::vector<engine::ValueArray> handed;
    auto f = engine::MakeCallable([&](const engine::ValueArray& args) {
        handed.push_back(args);
        return engine::Value();
    });
    UiUtil::LoadSpriteAsync2("Common", "coin", f);
    // The atlas loads but lacks this sprite. The function is still called, with null as its
    // argument, and one error is logged.
    UiUtil::LoadSpriteAsync2("Common", "gem", f);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_TRUE(handed[0][0].IsRef());
    EXPECT_TRUE(handed[1][0].IsNull());
    EXPECT_TRUE(Errors().size() == 1u && errors[0] == "Util.LoadSprite: sprite atlas Common holds no sprite gem")
        << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(UiUtil::LoadSprite("Icons", "coin"), nullptr);
    EXPECT_EQ(Errors().back(), "Util.LoadSprite: no sprite atlas Icons");
}

}  // namespace
