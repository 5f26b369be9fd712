#pragma once
// Limits a name field by weight: most characters count 1, wide ones 2 (by the chosen rule),
// and the text is cut before the first character that would pass the limit. Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"

namespace engine {
class InputField;
}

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

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged(const std::string& text);
    int listener_ = 0;
};
