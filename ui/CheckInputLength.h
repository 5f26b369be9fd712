#pragma once
// Limits a name field by weight: most characters count 1, wide ones 2 (by the chosen rule),
// and the text is cut before the first character that would pass the limit. Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/ui/InputField.h"

class CheckInputLength : public engine::Behaviour {
public:
    enum class SplitType { ASCII = 1, GB = 2, Unicode = 3, UTF8 = 4 };

    std::shared_ptr<engine::InputField> input;
    int CHARACTER_LIMIT = 12;
    SplitType m_SplitType = SplitType::ASCII;

    // The longest start of `text` within the limit (empty for an unknown mode).
    static std::string Cut(const std::string& text, int limit, SplitType mode);
    // Listens to the configured field (also when it is set after creation).
    void Attach(const std::shared_ptr<engine::InputField>& field);

    const char* TypeName() const override { return "CheckInputLength"; }

    static void Describe(auto& d) {
        using C = CheckInputLength;
        d.Class("CheckInputLength", "Limits a name field by weight, wide characters counting 2",
                engine::BaseClass<engine::Behaviour>);
        d.Enumeration("SplitType", "which characters count as wide",
                      engine::Values<SplitType>{{"ASCII", SplitType::ASCII}, {"GB", SplitType::GB},
                                                {"Unicode", SplitType::Unicode}, {"UTF8", SplitType::UTF8}});
        d.Configured("input", "the field limited; setting it listens to it from then on",
                     [](const C& c) { return c.input; },
                     [](C& c, std::shared_ptr<engine::InputField> field) { c.Attach(field); });
        d.Configured("CHARACTER_LIMIT", "the greatest total weight of the text", &C::CHARACTER_LIMIT);
        d.Configured("m_SplitType", "which characters count as wide", &C::m_SplitType);
        d.StaticFunction("Cut", "the longest start of a text within a limit", &C::Cut);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged(const std::string& text);
    int listener_ = 0;
};
