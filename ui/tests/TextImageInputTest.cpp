// Text, image and input helpers: the count-up, the fill, weighted name limits, text formats,
// language variants, callbacks with targets, layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "ui/CheckInputLength.h"
#include "ui/GlobalExtension.h"
#include "ui/ImageHelper.h"
#include "ui/MultiLanguageHelper.h"
#include "ui/TextHelper.h"
#include "ui/UiAssets.h"
#include "ui/tests/ScratchEngine.h"

namespace {

using engine::GameObject;

class HelpersTest : public ::testing::Test {
protected:
    void TearDown() override { UiAssets::SetLoader(nullptr); }
    marlin::testing::ScratchEngine engine_;
};

TEST_F(HelpersTest, CountUpShowsEachSecondThenTheClosingText) {
    auto go = GameObject::Create("label");
    auto text = go->AddComponent<engine::Text>();
    auto helper = go->AddComponent<TextHelper>();
    // Counts from 0 to 10 in 5 seconds, which is 2 a second. The start value shows at once, before
    // any step.
    helper->AddNumberText(0, 10, "done", 5);
    std::vector<std::string> shown{text->text};
    for (int i = 0; i < 6; ++i) {
        engine::Engine::StepFrames(10, 0.1);
        shown.push_back(text->text);
    }
    // The final 10 stays for a second of its own, and the closing text replaces it only in the
    // sixth.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "done"}));
    helper->AddNumberText(0, 5, "x", 2);  // 2.5 a second: halves shown
    engine::Engine::StepFrames(10, 0.1);
    EXPECT_EQ(text->text, "2.5");
    helper->ResetText("stopped");
    // Three seconds would carry the 2 second count past its end, so the text staying "stopped"
    // proves that ResetText ended the count and did not just overwrite one value.
    engine::Engine::StepFrames(30, 0.1);
    EXPECT_EQ(text->text, "stopped");
    go->SetActive(false);
    helper->AddNumberText(0, 1, "y", 1);  // inactive: nothing starts
    EXPECT_EQ(text->text, "stopped");
}

TEST_F(HelpersTest, FillRunsToTheValueAndEndsExactly) {
    auto go = GameObject::Create("bar");
    auto image = go->AddComponent<engine::Image>();
    auto helper = go->AddComponent<ImageHelper>();
    helper->FillImage(0, 1, 1);
    engine::Engine::Step(0.25);
    EXPECT_NEAR(image->fillAmount(), 0.25f, 1e-5);
    engine::Engine::StepFrames(2, 0.25);
    EXPECT_NEAR(image->fillAmount(), 0.75f, 1e-5);
    // The time now reaches 1.05, past the length of 1. The fill must stop at exactly 1 and not
    // overshoot.
    engine::Engine::Step(0.3);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    // Takes effect at once, without a step.
    helper->ResetFillImage(0.1f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.1f);
}

TEST_F(HelpersTest, WeightedLimitsByMode) {
    using S = CheckInputLength::SplitType;
    const std::string han = "\xE4\xB8\xAD";      // 中
    const std::string eAcute = "\xC3\xA9";       // é (below 256)
    const std::string emoji = "\xF0\x9F\x98\x80";  // beyond 16 bits: two units
    struct Row {
        std::string in;
        int limit;
        S mode;
        std::string out;
    };
    // The limit counts weights, not bytes or characters. In ASCII mode a letter weighs 1 and 中
    // weighs 2, so ten letters and one 中 make exactly 12 and fit, while seven 中 (14) are cut to
    // six. é weighs 1 in Unicode mode, where two of them leave room for ten letters, and 2 in UTF8
    // mode, where one does. A mode outside the enum gives an empty text. The literal with \xFF is
    // split in two because a hex escape would otherwise take in the following b as a digit.
    const Row rows[] = {
        {"abcdefghijk" + han, 12, S::ASCII, "abcdefghijk"},  // 11 + 2 > 12
        {"abcdefghij" + han, 12, S::ASCII, "abcdefghij" + han},
        {"abcdefghijklmn", 12, S::ASCII, "abcdefghijkl"},
        {han + han + han + han + han + han + han, 12, S::ASCII, han + han + han + han + han + han},
        {"ab?cdefghijk", 12, S::ASCII, "ab?cdefghij"},  // a typed ? counts 2
        {eAcute + eAcute + "abcdefghijk", 12, S::Unicode, eAcute + eAcute + "abcdefghij"},
        {eAcute + "abcdefghijk", 12, S::UTF8, eAcute + "abcdefghij"},
        {"abcdefghij" + emoji, 12, S::ASCII, "abcdefghij"},  // never half of a pair
        {"ab" + emoji, 12, S::Unicode, "ab" + emoji},
        {"abc", 12, static_cast<S>(9), ""},
        {"", 12, S::GB, ""},
        {"a\xFF" "b", 2, S::ASCII, "a"},  // a broken byte weighs 2
    };
    for (const Row& r : rows) EXPECT_EQ(CheckInputLength::Cut(r.in, r.limit, r.mode), r.out) << r.in;
}

TEST_F(HelpersTest, TheFieldIsCutAsItChanges) {
    auto go = GameObject::Create("name");
    auto field = go->AddComponent<engine::InputField>();
    auto check = go->AddComponent<CheckInputLength>();
    check->input = field;
    engine::Engine::Step(0.02);  // Start attaches
    // Sixteen letters go in and twelve stay: the test sets no limit, so this is the component's
    // own default.
    field->set_text("abcdefghijklmnop");
    EXPECT_EQ(field->text(), "abcdefghijkl");
}

TEST_F(HelpersTest, TextFormats) {
    // @ becomes U+3000, the ideographic space, written here as its three UTF-8 bytes. The literal
    // is split so that b is not read as part of the hex escape.
    EXPECT_EQ(GlobalExtension::FormatText("a@b"), "a\xE3\x80\x80" "b");
    // The input holds a backslash and the letter n, two characters, which become one line feed.
    // The ordinary space stays; only FormatChatName below widens it as well.
    EXPECT_EQ(GlobalExtension::FormatText("one\\ntwo three"), "one\ntwo three");
    EXPECT_EQ(GlobalExtension::FormatChatName("a b@"), "a\xE3\x80\x80" "b\xE3\x80\x80");
    // A backslash at the very end has no character after it to form a pair with, and is kept as it
    // is.
    EXPECT_EQ(GlobalExtension::FormatText("end\\"), "end\\");
}

TEST_F(HelpersTest, LanguageVariants) {
    EXPECT_EQ(MultiLanguageHelper::KeyOf(10203), 2);
    EXPECT_EQ(MultiLanguageHelper::SpriteNameFor("btn_zh", 2), "btn_jp");
    EXPECT_EQ(MultiLanguageHelper::SpriteNameFor("btn_zh", 0), "btn_zh");
    // A key without a language leaves the name unchanged, and so does a name without a language
    // ending, as the next check shows.
    EXPECT_EQ(MultiLanguageHelper::SpriteNameFor("btn_zh", 7), "btn_zh");
    EXPECT_EQ(MultiLanguageHelper::SpriteNameFor("btn", 1), "btn");
    EXPECT_EQ(MultiLanguageHelper::Find(3)->DirName, "artfont_kr");
    engine::PlayerPrefs::SetInt("multi_language", 10100);
    EXPECT_EQ(MultiLanguageHelper::StoredLanguageCode(), 10100);
}

TEST_F(HelpersTest, CallbacksRunOnlyWhileTheirTargetLives) {
    auto go = GameObject::Create("owner");
    int calls = 0;
    TargetedAction action{go, true, [&] { ++calls; }};
    GlobalExtension::Do(action);
    EXPECT_EQ(calls, 1);
    // The local pointer still holds the object after this call, so the refusal below must come
    // from the object being destroyed and not from an empty pointer.
    engine::Object::DestroyImmediate(go);
    EXPECT_FALSE(GlobalExtension::IsNormal(action));
    GlobalExtension::Do(action);
    EXPECT_EQ(calls, 1);
    // With no target and the flag false the action is refused, although it does carry a function.
    EXPECT_FALSE(GlobalExtension::IsNormal(TargetedAction{{}, false, [] {}}));
}

TEST_F(HelpersTest, GreyMaterialOnlyReplacesTheDefault) {
    auto gray = std::make_shared<engine::Material>("UI/Gray", "UI-DefaultGray");
    // The loader holds its own copy of the pointer, so the material lives at least until TearDown
    // clears the loader. Any other asset name gets null.
    UiAssets::SetLoader([gray](const std::string& name) {
        return name == "UI-DefaultGray" ? std::static_pointer_cast<engine::Object>(gray) : nullptr;
    });
    auto go = GameObject::Create("btn");
    auto image = go->AddComponent<engine::Image>();
    auto button = go->AddComponent<engine::Button>();
    button->targetGraphic = image;
    GlobalExtension::DisableButton(*button, false);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->colors.disabledColor, (engine::Color{0, 0, 1, 1}));
    // The image had no material of its own, so the grey one was put in. The second half gives an
    // image a custom material, which must survive while the colour still changes.
    EXPECT_EQ(image->material, gray);
    auto custom = std::make_shared<engine::Material>("Custom/Glow");
    auto other = GameObject::Create("pic")->AddComponent<engine::Image>();
    other->material = custom;
    GlobalExtension::ToGray(*other);
    EXPECT_EQ(other->material, custom);
    EXPECT_EQ(other->color, (engine::Color{0, 0, 1, 1}));
}

TEST_F(HelpersTest, LayersReachInactiveDescendantsAndScalesHide) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child");
    child->transform()->SetParent(root->transform(), false);
    child->SetActive(false);
    GlobalExtension::SetLayer(*root, "UI");
    EXPECT_EQ(child->layer(), 5);
    // An unknown layer name changes nothing: the root keeps layer 5 from the call before.
    GlobalExtension::SetLayer(*root, "NoSuchLayer");
    EXPECT_EQ(root->layer(), 5);
    // Only x goes to 0 here; y and z keep their 1. SetActiveByScale with false sets all three axes
    // to 0.
    GlobalExtension::HideByXScale(*root);
    EXPECT_EQ(root->transform()->localScale(), (engine::Vector3{0, 1, 1}));
    GlobalExtension::SetActiveByScale(*root, false);
    EXPECT_EQ(root->transform()->localScale(), engine::Vector3::zero());
    // Both calls must return the same component: the first adds it and the second finds it, with
    // no duplicate.
    EXPECT_EQ(GlobalExtension::AddMissingComponent<engine::Image>(*root),
              GlobalExtension::AddMissingComponent<engine::Image>(*root));
}

}  // namespace
