/*
 * Checks toggles, toggle groups, input fields, sliders, scrollbars and dropdowns by their values
 * and change events. Listeners collect the events into local variables while the tests use
 * setters, simulated mouse input or direct text input; the collected list shows both that a change
 * was reported and that a quiet or pointless one was not. Table tests call SetUp() again to give
 * each case a new scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/tests/UiScene.h"

namespace engine::uitest {
namespace {

class WidgetsTest : public UiScene {};

TEST_F(WidgetsTest, ToggleFlipsOnClickAndQuietSetterStaysSilent) {
    auto toggle = PlaceWith<Toggle>("T", 0, 0, 50, 50);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Tap(10, 10);
    Tap(10, 10);
    // The toggle is off again after two taps. The quiet setter turns it on without an event, so
    // the next set_isOn(true) finds nothing to change.
    toggle->SetIsOnWithoutNotify(true);
    toggle->set_isOn(true);  // no change, no event
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
}

// Three toggles in a group; each case clicks some of them and checks who is on and how many
// change events fired.
TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    struct Case {
        const char* what;
        bool allowSwitchOff;
        std::vector<int> clicks;
        std::vector<bool> on;
        int events;
    };
    // Events count each toggle that changes. Clicks 0 then 1 give 3: toggle 0 on, toggle 0 off,
    // toggle 1 on. Clicks 0, 0 give 1 when the second click is refused and 2 when switch-off is
    // allowed.
    const Case cases[] = {
        {"first on", false, {0}, {true, false, false}, 1},
        {"switch to the second", false, {0, 1}, {false, true, false}, 3},
        {"last one cannot switch off", false, {0, 0}, {true, false, false}, 1},
        {"switch-off allowed", true, {0, 0}, {false, false, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto group = canvasObject->AddComponent<ToggleGroup>();
        group->allowSwitchOff = c.allowSwitchOff;
        std::vector<std::shared_ptr<Toggle>> toggles;
        int events = 0;
        for (int i = 0; i < 3; ++i) {
            toggles.push_back(PlaceWith<Toggle>("T" + std::to_string(i), i * 100.0f, 0, 50, 50));
            toggles.back()->set_group(group);
            toggles.back()->onValueChanged.AddListener([&](bool) { ++events; });
        }
        for (int i : c.clicks) Tap(i * 100.0f + 10, 10);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(toggles[i]->isOn(), c.on[i]) << "toggle " << i;
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(WidgetsTest, JoiningAGroupTurnsTheOthersOff) {
    auto group = canvasObject->AddComponent<ToggleGroup>();
    auto a = PlaceWith<Toggle>("A", 0, 0, 10, 10);
    auto b = PlaceWith<Toggle>("B", 20, 0, 10, 10);
    // Both may be on while neither has a group; the conflict arises when b joins, and the newcomer
    // that is on wins.
    a->set_isOn(true);
    b->set_isOn(true);
    a->set_group(group);
    b->set_group(group);
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
}

struct InputCase {
    const char* what;
    int limit;
    ContentType type;
    std::string typed;  // typed into the focused field
    std::string text;   // resulting text
};

class InputFieldTest : public UiScene {
protected:
    std::shared_ptr<InputField> MakeField(int limit, ContentType type) {
        // Spans (0, 0) to (300, 40), so the taps at (100, 20) below hit it and the one at (900,
        // 600) misses it.
        auto field = PlaceWith<InputField>("Name", 0, 0, 300, 40);
        field->set_characterLimit(limit);
        field->set_contentType(type);
        return field;
    }
};

TEST_F(InputFieldTest, TypingKeepsLimitAndContentType) {
    // Refused characters are left out while the rest stays: "-12a-3" loses the letter and the
    // second minus, "1.2.3x" the second point and the x. In the byte case, a limit of 3 cuts
    // twelve typed bytes to nine.
    const InputCase cases[] = {
        {"limit cuts typing", 5, ContentType::Standard, "abcdefgh", "abcde"},
        {"limit counts characters, not bytes", 3, ContentType::Standard, "\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x90\x97\xe5\x91\xa2", "\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x90\x97"},
        {"no limit", 0, ContentType::Standard, "abcdefgh", "abcdefgh"},
        {"backspace erases a whole character", 0, ContentType::Standard, "ab\xe4\xbd\xa0\b", "ab"},
        {"integer", 0, ContentType::IntegerNumber, "-12a-3", "-123"},
        {"decimal", 0, ContentType::DecimalNumber, "1.2.3x", "1.23"},
        {"alphanumeric", 0, ContentType::Alphanumeric, "a b_1!", "ab1"},
        {"password keeps the text", 0, ContentType::Password, "s3cret", "s3cret"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto field = MakeField(c.limit, c.type);
        // Typing is accepted only in a focused field, so it is activated first. ProcessText
        // returns true even where characters are dropped.
        field->ActivateInputField();
        EXPECT_TRUE(field->ProcessText(c.typed));
        EXPECT_EQ(field->text(), c.text);
    }
}

TEST_F(InputFieldTest, SetTextKeepsLimitAndContentType) {
    const InputCase cases[] = {
        {"limit cuts assignment", 4, ContentType::Standard, "abcdefgh", "abcd"},
        {"integer filters assignment", 0, ContentType::IntegerNumber, "4x2", "42"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto field = MakeField(c.limit, c.type);
        field->set_text(c.typed);
        EXPECT_EQ(field->text(), c.text);
    }
}

TEST_F(InputFieldTest, ClickFocusesTypingChangesAndEnterEndsEdit) {
    auto field = MakeField(0, ContentType::Standard);
    // The label covers just (0, 0) to (10, 10), leaving the tap at (100, 20) to the field.
    auto label = Place("Label", 0, 0, 10, 10, field->gameObject())->AddComponent<Text>();
    field->textComponent = label;
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    EXPECT_FALSE(field->ProcessText("x"));  // not focused yet
    Tap(100, 20);
    EXPECT_TRUE(field->isFocused());
    // The newline ends the edit, so the text after it is dropped. The three letters arrive in one
    // call and give one change event.
    field->ProcessText("Bob\nignored");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changed, (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(label->text, "Bob");

    // Changing the type refreshes the label without new typing: one asterisk for each of the three
    // letters.
    field->set_contentType(ContentType::Password);
    EXPECT_EQ(label->text, "***");
}

TEST_F(InputFieldTest, LosingSelectionEndsEditOnce) {
    auto field = MakeField(0, ContentType::Standard);
    int ended = 0;
    field->onEndEdit.AddListener([&](const std::string&) { ++ended; });
    Tap(100, 20);
    field->ProcessText("hi");
    Tap(900, 600);  // elsewhere
    EXPECT_FALSE(field->isFocused());
    // The lost selection has already ended the edit, so Submit has nothing to end and onEndEdit
    // stays at one call.
    EXPECT_FALSE(field->Submit());
    EXPECT_EQ(ended, 1);
}

TEST_F(InputFieldTest, ReadOnlyOrNotInteractableRefusesTyping) {
    auto field = MakeField(0, ContentType::Standard);
    // Focus comes first, so that the refusal below is due to readOnly and not to a missing focus.
    field->ActivateInputField();
    field->readOnly = true;
    EXPECT_FALSE(field->ProcessText("a"));
    field->readOnly = false;
    field->set_interactable(false);
    EXPECT_FALSE(field->ProcessText("a"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsDrag) {
    auto slider = PlaceWith<Slider>("S", 100, 0, 200, 20);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider->set_maxValue(10);
    slider->set_value(12);
    EXPECT_EQ(slider->value(), 10);
    slider->set_wholeNumbers(true);
    slider->set_value(3.4f);
    EXPECT_EQ(slider->value(), 3);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values, (std::vector<float>{10, 3}));

    values.clear();
    // The track runs from x 100 to 300. Both values are ties and go to the even neighbour, so 2.5
    // gives 2 and 7.5 gives 8.
    Press(150, 10);     // a quarter along: 2.5 rounds to 2
    MoveTo(250, 10);    // three quarters: 7.5 rounds to 8
    Release(250, 10);
    EXPECT_EQ(values, (std::vector<float>{2, 8}));

    // Reversed, the right end at x 300 stands for the minimum, 0.
    slider->direction = SliderDirection::RightToLeft;
    EXPECT_TRUE(EventSystem::SimulateDrag(slider->gameObject(), {100, 10}, {300, 10}));
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(WidgetsTest, ScrollbarValueFromDragLeavesRoomForHandle) {
    auto bar = PlaceWith<Scrollbar>("Bar", 0, 0, 20, 200);
    bar->direction = ScrollbarDirection::BottomToTop;
    bar->set_size(0.5f);
    std::vector<float> values;
    bar->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Size 0.5 makes the handle 100 of the 200 long bar, so its centre travels from y 50 to 150,
    // and y 100 gives (100 - 50) / 100 = 0.5.
    EventSystem::SimulateDrag(bar->gameObject(), {10, 50}, {10, 100});  // handle centre from bottom to middle
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    bar->set_numberOfSteps(3);
    // Three steps allow 0, 0.5 and 1, and 0.8 is nearest to 1.
    bar->set_value(0.8f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(WidgetsTest, DropdownValueCaptionAndList) {
    auto dropdown = PlaceWith<Dropdown>("D", 0, 0, 200, 40);
    auto caption = Place("Caption", 0, 0, 10, 10, dropdown->gameObject())->AddComponent<Text>();
    dropdown->captionText = caption;
    std::vector<int> values;
    dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    dropdown->set_value(1);  // no options yet: ignored
    dropdown->AddOptions(std::vector<std::string>{"Low", "Mid", "High"});
    EXPECT_EQ(caption->text, "Low");
    // An index past the end goes to the last option, so 7 becomes 2.
    dropdown->set_value(7);
    EXPECT_EQ(dropdown->value(), 2);
    Tap(50, 20);
    EXPECT_TRUE(dropdown->isExpanded());
    dropdown->SelectOption(1);
    EXPECT_FALSE(dropdown->isExpanded());
    // The quiet setter still updates the caption, though it adds nothing to values.
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(values, (std::vector<int>{2, 1}));
    EXPECT_EQ(caption->text, "Low");
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text, "");
}

}  // namespace
}  // namespace engine::uitest
