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

protected:
    void OnDisable() override;

private:
    void Set(int v, bool sendCallback);

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
