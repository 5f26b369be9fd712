// The update screen's parts on their own: the language table, the message box and the eased
// progress bar.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/CoreTestFixture.h"
#include "hotupdate/SLanguageMoreLanguageMgr.h"
#include "hotupdate/SliderCtrl.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/UpdateMsgBox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace {

using GameLogic::more_language;
using GameLogic::SLanguageMoreLanguageMgr;

// Each test starts and ends with an empty language table, because the table's manager is a
// singleton and its remembered text would otherwise reach the next test.
class ScreenPartsTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The language numbers that tests store with SetInt go through this file below the test's
        // own root_.
        engine::PlayerPrefs::SetFilePath((root_ / "prefs.json").string());
        // The templates below name components such as "SliderCtrl" by type string, so the types
        // have to be registered before any template is parsed.
        GameLogic::UpdateManager::RegisterScreenComponents();
        language()->Clear();
    }
    void TearDown() override {
        language()->Clear();
        CoreTest::TearDown();
    }
    static SLanguageMoreLanguageMgr* language() { return SLanguageMoreLanguageMgr::Instance(); }
};

// The table is an array with one object per language, and its keys are the enum numbers in
// decimal: "4" is RETRY, "22" is TIPS. The array position is (preference / 100) % 100, so 0 gives
// 0 and 100 gives 1.
TEST_F(ScreenPartsTest, TextsComeFromTheSelectedLanguage) {
    language()->InitLanguagedictionary(R"([{"4": "Retry", "22": "Notice"}, {"4": "重试"}])");
    struct Case {
        int preference;  // -1: none stored
        more_language key;
        const char* text;
    };
    // The case without a preference has to stay first: a negative value only skips SetInt, so
    // after any later case it would read the number stored by that one.
    const Case cases[] = {
        {-1, more_language::RETRY, "Retry"},  // originLan 0
        {0, more_language::TIPS, "Notice"},
        {100, more_language::RETRY, "重试"},
        {10105, more_language::RETRY, "重试"},  // (10105 / 100) % 100 = 1
    };
    for (const auto& c : cases) {
        if (c.preference >= 0) engine::PlayerPrefs::SetInt("multi_language", c.preference);
        EXPECT_EQ(language()->GetLanguageChValBykey(c.key), c.text) << c.preference;
    }
}

// The remembered text is the last one found for any key, not the last for the key asked. TIPS
// therefore yields "Retry" here, and only a lookup before the first success yields an empty
// string.
TEST_F(ScreenPartsTest, FailedLookupsGiveTheLastGoodText) {
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::RETRY), "") << "no table yet: empty";
    language()->InitLanguagedictionary(R"([{"4": "Retry"}])");
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::RETRY), "Retry");
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::TIPS), "Retry") << "missing key";
    // 300 / 100 = 3, while the table holds position 0 alone.
    engine::PlayerPrefs::SetInt("multi_language", 300);
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::RETRY), "Retry") << "missing language";
    EXPECT_GE(CountLogs(engine::LogType::Log, "no text for key 22"), 1);
    EXPECT_GE(CountLogs(engine::LogType::Log, "no language at position 3"), 1);
}

TEST_F(ScreenPartsTest, ABadOrEmptyTableKeepsThePreviousOne) {
    language()->InitLanguagedictionary(R"([{"4": "Retry"}])");
    // JSON cut off in the middle of an object: parsing fails and the loaded table has to survive.
    language()->InitLanguagedictionary("[{\"4\": ");
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::RETRY), "Retry");
    language()->InitLanguagedictionary("");
    // Exactly one line is expected after two bad inputs, so the truncated table must not be
    // reported with the message for an empty one.
    EXPECT_EQ(CountLogs(engine::LogType::Log, "language.txt is no exist get the default"), 1);
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::RETRY), "Retry");
    language()->InitLanguagedictionary(R"({"4": "not an array"})");
    EXPECT_EQ(language()->GetLanguageChValBykey(more_language::RETRY), "Retry") << "last good text";
}

// The template sets no fields of the box, so the tests reach its texts and buttons only through
// the box's own look-up among the children. The table is loaded before the object is made so that
// the title for key 22 is available.
class MessageBoxTest : public ScreenPartsTest {
protected:
    void SetUp() override {
        ScreenPartsTest::SetUp();
        language()->InitLanguagedictionary(R"([{"22": "Notice"}])");
        std::string error;
        auto prefab = engine::Prefab::Parse("Box", R"({"name": "Box", "components": [{"type": "UpdateMsgBox"}],
            "children": [
              {"name": "Title", "components": [{"type": "Text"}]},
              {"name": "Msg", "components": [{"type": "Text"}]},
              {"name": "ButtonL", "components": [{"type": "Button"}], "children": [{"name": "T", "components": [{"type": "Text"}]}]},
              {"name": "ButtonR", "components": [{"type": "Button"}], "children": [{"name": "T", "components": [{"type": "Text"}]}]},
              {"name": "ButtonC", "components": [{"type": "Button"}], "children": [{"name": "T", "components": [{"type": "Text"}]}]}
            ]})", &error);
        ASSERT_TRUE(prefab) << error;
        object = prefab->Instantiate();
        box = object->GetComponent<GameLogic::UpdateMsgBox>();
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use box
        // without a null check.
        ASSERT_TRUE(box);
    }
    // Puts visibility and buttons into one comparable string, such as "shown 0:No 1:Yes". Index 0
    // is the left button, 1 the right and 2 the centre one.
    std::string Shown() {
        std::string text = box->IsShown() ? "shown" : "hidden";
        for (const auto& b : box->ShownButtons()) text += " " + std::to_string(b.index) + ":" + b.label;
        return text;
    }

    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<GameLogic::UpdateMsgBox> box;
    std::vector<int> pressed;
};

TEST_F(MessageBoxTest, ShowsOneTwoOrNoButtonsAndReportsThePressAfterHiding) {
    EXPECT_EQ(box->Title(), "Notice");
    auto record = [this](int index) {
        EXPECT_FALSE(box->IsShown()) << "hidden before the action runs";
        pressed.push_back(index);
    };
    box->Show("No", "Yes", "Quit?", record);
    EXPECT_EQ(Shown(), "shown 0:No 1:Yes");
    EXPECT_EQ(box->Message(), "Quit?");
    box->buttonR->Press();
    EXPECT_EQ(Shown(), "hidden");

    box->Show("Retry", "Failed", record);
    EXPECT_EQ(Shown(), "shown 2:Retry");
    box->buttonC->Press();

    // Showing a message alone neither offers a button nor replaces the stored action, so
    // ClosePanel still reaches record, with -1 for "no button".
    box->Show("Install the new version");
    EXPECT_EQ(Shown(), "shown");
    box->ClosePanel();  // the action of the last buttoned box stays
    EXPECT_EQ(pressed, (std::vector<int>{1, 2, -1}));
}

// The first action replaces the stored action while it is still running. The box has to hide
// before calling it, since hiding afterwards would close the box just shown, and the second press
// must reach the inner action.
TEST_F(MessageBoxTest, AnActionMayShowTheBoxAgain) {
    box->Show("Retry", "First", [this](int) { box->Show("Retry", "Second", [this](int i) { pressed.push_back(i); }); });
    box->buttonC->Press();
    EXPECT_EQ(Shown(), "shown 2:Retry");
    EXPECT_EQ(box->Message(), "Second");
    box->buttonC->Press();
    EXPECT_EQ(pressed, std::vector<int>{2});
}

TEST_F(ScreenPartsTest, SliderEasesTowardsItsTargetAndJumpsOnSetValue) {
    std::string error;
    auto prefab = engine::Prefab::Parse("Bar", R"({"name": "Bar", "components": [{"type": "Slider"}, {"type": "SliderCtrl"}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})", &error);
    ASSERT_TRUE(prefab) << error;
    auto object = prefab->Instantiate();
    auto bar = object->GetComponent<GameLogic::SliderCtrl>();
    ASSERT_TRUE(bar && bar->slider && bar->progress);

    // The percentage is cut, not rounded: 56.7 shows as "56%".
    bar->SetValue(0.567f);
    EXPECT_EQ(bar->progress->text, "56%");
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.567f);

    // Only the target cur changes here, to 1 / 4; the slider itself moves with the next frames.
    bar->UpdateValue(1, 4);
    EXPECT_FLOAT_EQ(bar->cur, 0.25f);
    engine::Engine::Step(0.1);  // lerp by 5 x 0.1 = halfway
    EXPECT_NEAR(bar->slider->value(), 0.567f + (0.25f - 0.567f) * 0.5f, 1e-4);
    EXPECT_EQ(bar->progress->text, "56%") << "only SetValue writes the text";
    // Each step halves the remaining gap of about 0.1585. After five steps it is about 0.00495,
    // below the 0.005 threshold, and the slider stops there, so the check allows that distance
    // instead of expecting 0.25 exactly.
    engine::Engine::StepFrames(60, 0.1);
    EXPECT_NEAR(bar->slider->value(), 0.25f, 0.005f);
    const float settled = bar->slider->value();
    bar->cur = settled + 0.004f;  // closer than 0.005: left alone
    engine::Engine::Step(0.1);
    EXPECT_EQ(bar->slider->value(), settled);
    // A total of zero gives no ratio, so the previous target has to remain.
    bar->UpdateValue(3, 0);  // refused with a warning
    EXPECT_EQ(bar->cur, settled + 0.004f);
}

// The screen's component types are registered from their descriptions, so a template may set
// their fields; a field it sets is kept by the part's own look-up at Awake.
TEST_F(ScreenPartsTest, TemplatesSetTheScreenPartsFieldsAndWrongValuesAreRefused) {
    std::string error;
    // "progress" refers to a text component by the name of its object. "Label" stands first among
    // the children so that a look-up overriding the field would be noticed.
    auto prefab = engine::Prefab::Parse("Bar", R"({"name": "Bar",
        "components": [{"type": "Slider"}, {"type": "SliderCtrl", "fields": {"cur": 0.75, "progress": "Percent"}}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]},
                     {"name": "Percent", "components": [{"type": "Text"}]}]})", &error);
    ASSERT_TRUE(prefab) << error;
    auto object = prefab->Instantiate();
    auto bar = object->GetComponent<GameLogic::SliderCtrl>();
    ASSERT_TRUE(bar && bar->progress);
    EXPECT_FLOAT_EQ(bar->cur, 0.75f);
    EXPECT_EQ(bar->progress->gameObject()->name(), "Percent") << "not the first text below, which Awake would pick";

    // A value of the wrong type is refused when the object is made; an unknown field already
    // when the template is read.
    auto wrongValue = engine::Prefab::Parse(
        "bad", R"({"name": "A", "components": [{"type": "SliderCtrl", "fields": {"cur": "half"}}]})", &error);
    // Parsing succeeds although "half" is no number, because values are converted only on
    // Instantiate, which then returns null.
    ASSERT_TRUE(wrongValue) << error;
    EXPECT_EQ(wrongValue->Instantiate(), nullptr);
    EXPECT_EQ(engine::Prefab::Parse(
                  "bad", R"({"name": "A", "components": [{"type": "UpdatePanel", "fields": {"colour": 1}}]})", &error),
              nullptr);
    // The message has to name the offending field, not merely report a failure.
    EXPECT_NE(error.find("unknown field 'colour'"), std::string::npos) << error;
}

}  // namespace
