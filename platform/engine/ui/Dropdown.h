#pragma once
// A choice among options: value is the index of the chosen option, shown in the caption text.
// onValueChanged fires with the new index when it changes (not for SetValueWithoutNotify).
// A click or submit opens the list (isExpanded); SelectOption picks an entry and closes it.
// Nothing is drawn. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Text;
class Image;

struct OptionData {
    std::string text;
    std::shared_ptr<Object> image;  // a sprite asset, or null
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    Event<int> onValueChanged;
    std::weak_ptr<Text> captionText;
    std::weak_ptr<Image> captionImage;

    const std::vector<OptionData>& options() const { return options_; }
    void set_options(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(std::vector<OptionData> options);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; ignored while there are none.
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // Chooses option `index` as a click on the open list would, then closes it.
    void SelectOption(int index);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCancel(BaseEventData& data) override;

    const char* TypeName() const override { return "Dropdown"; }

    // The options before the value, which is clamped to them. Content and scripts give the
    // options as texts; their images are set in C++.
    static void Describe(auto& d) {
        d.Class("engine.Dropdown", "A choice among options", BaseClass<Selectable>);
        d.Event("onValueChanged", "fires with the new index when it changes", &Dropdown::onValueChanged);
        d.Configured(
            "options", "the options' texts",
            [](const Dropdown& dd) {
                std::vector<std::string> texts;
                for (const auto& o : dd.options()) texts.push_back(o.text);
                return texts;
            },
            [](Dropdown& dd, std::vector<std::string> texts) {
                dd.ClearOptions();
                dd.AddOptions(texts);
            });
        d.Configured("value", "index of the chosen option", &Dropdown::value, &Dropdown::set_value);
        d.Configured(
            "captionText", "the label showing the chosen option",
            [](const Dropdown& dd) { return dd.captionText.lock(); },
            [](Dropdown& dd, std::shared_ptr<Text> t) { dd.captionText = t; });
        d.Configured(
            "captionImage", "the image showing the chosen option's sprite",
            [](const Dropdown& dd) { return dd.captionImage.lock(); },
            [](Dropdown& dd, std::shared_ptr<Image> i) { dd.captionImage = i; });
        d.Method("SetValueWithoutNotify", "chooses an option without firing onValueChanged",
                 &Dropdown::SetValueWithoutNotify);
        d.Method("AddOptions", "adds options with these texts",
                 [](Dropdown& dd, std::vector<std::string> texts) { dd.AddOptions(texts); });
        d.Method("ClearOptions", "removes every option", &Dropdown::ClearOptions);
        d.Method("RefreshShownValue", "shows the chosen option in the caption", &Dropdown::RefreshShownValue);
        d.ReadOnly("isExpanded", "the list is open", &Dropdown::isExpanded);
        d.Method("Show", "opens the list", &Dropdown::Show);
        d.Method("Hide", "closes the list", &Dropdown::Hide);
        d.Method("SelectOption", "chooses an option as a click on the open list would", &Dropdown::SelectOption);
    }

protected:
    void OnDisable() override;

private:
    void Set(int v, bool sendCallback);

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
