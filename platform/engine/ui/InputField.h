#pragma once
// A single- or multi-line text entry. Text arrives by typing (ProcessText, only while the
// field is focused) or by assignment (set_text); both keep characterLimit (counted in Unicode
// characters of the UTF-8 text; 0 = no limit) and the content type's character rules.
// onValueChanged fires once per change with the new text, onEndEdit when editing ends
// (Enter on a single line, submit, losing the selection). A click or selection focuses the
// field. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Text;

enum class ContentType {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
    Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9,
};
enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // The label showing the text (asterisks for passwords) and the hint shown while empty.
    std::weak_ptr<Text> textComponent;
    std::weak_ptr<Graphic> placeholder;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    char asteriskChar = '*';

    const std::string& text() const { return text_; }
    // Filters by the content type, cuts to the limit, fires onValueChanged when it changed.
    void set_text(std::string_view value) { SetText(value, true); }
    void SetTextWithoutNotify(std::string_view value) { SetText(value, false); }

    int characterLimit() const { return characterLimit_; }
    // Negative values become 0; the current text is kept as it is.
    void set_characterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }
    ContentType contentType() const { return contentType_; }
    void set_contentType(ContentType type);

    bool isFocused() const { return focused_; }
    // Starts editing (when active and interactable).
    void ActivateInputField();
    // Ends editing and fires onEndEdit with the text; nothing when not focused.
    void DeactivateInputField();

    // Types the characters at the end of the text: "\b" erases the last character; a line
    // break ends editing on a single line (and with MultiLineSubmit) and the rest is dropped.
    // False when the field is not focused, not interactable or read-only.
    bool ProcessText(std::string_view typed);
    // The Enter key: ends editing. False when the field was not focused.
    bool Submit();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    const char* TypeName() const override { return "InputField"; }

    // characterLimit and contentType before text: the text obeys both. A prefab applies its
    // fields in its own order and a copy in name order, which keeps text last as well.
    static void Describe(auto& d) {
        d.Class("engine.InputField", "A single- or multi-line text entry", BaseClass<Selectable>);
        d.Enumeration("ContentType", "which characters the field accepts",
                      Values<ContentType>{{"Standard", ContentType::Standard},
                                          {"Autocorrected", ContentType::Autocorrected},
                                          {"IntegerNumber", ContentType::IntegerNumber},
                                          {"DecimalNumber", ContentType::DecimalNumber},
                                          {"Alphanumeric", ContentType::Alphanumeric},
                                          {"Name", ContentType::Name},
                                          {"EmailAddress", ContentType::EmailAddress},
                                          {"Password", ContentType::Password},
                                          {"Pin", ContentType::Pin},
                                          {"Custom", ContentType::Custom}});
        d.Enumeration("LineType", "whether a line break ends editing",
                      Values<LineType>{{"SingleLine", LineType::SingleLine},
                                       {"MultiLineSubmit", LineType::MultiLineSubmit},
                                       {"MultiLineNewline", LineType::MultiLineNewline}});
        d.Event("onValueChanged", "fires with the new text on each change", &InputField::onValueChanged);
        d.Event("onEndEdit", "fires with the text when editing ends", &InputField::onEndEdit);
        d.Configured("characterLimit", "most characters the text may have; 0 for no limit", &InputField::characterLimit,
                     &InputField::set_characterLimit);
        d.Configured("contentType", "which characters the field accepts", &InputField::contentType,
                     &InputField::set_contentType);
        d.Configured("lineType", "whether a line break ends editing", &InputField::lineType);
        d.Configured("readOnly", "typing is refused", &InputField::readOnly);
        d.Configured(
            "text", "the entered text, filtered by the content type and cut to the limit",
            [](const InputField& f) { return f.text(); }, [](InputField& f, std::string_view t) { f.set_text(t); });
        d.Configured(
            "textComponent", "the label showing the text",
            [](const InputField& f) { return f.textComponent.lock(); },
            [](InputField& f, std::shared_ptr<Text> t) { f.textComponent = t; });
        d.Configured(
            "placeholder", "the hint shown while the text is empty",
            [](const InputField& f) { return f.placeholder.lock(); },
            [](InputField& f, std::shared_ptr<Graphic> g) { f.placeholder = g; });
        d.Method("SetTextWithoutNotify", "sets the text without firing onValueChanged", &InputField::SetTextWithoutNotify);
        d.ReadOnly("isFocused", "the field is being edited", &InputField::isFocused);
        d.Method("ActivateInputField", "starts editing", &InputField::ActivateInputField);
        d.Method("DeactivateInputField", "ends editing and fires onEndEdit", &InputField::DeactivateInputField);
    }

protected:
    void OnDisable() override;

private:
    void SetText(std::string_view value, bool sendCallback);
    bool Accepts(const std::string& soFar, std::string_view character) const;
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool focused_ = false;
};

}  // namespace engine
