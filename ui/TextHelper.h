#pragma once
// Counts a number up (or down) on the text label of its object: the start value at once, one
// step a second, and one second after reaching the end the closing text. Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"

namespace engine {
class Coroutine;
class Text;
}  // namespace engine

class TextHelper : public engine::Behaviour {
public:
    std::shared_ptr<engine::Text> content;

    // Only while the object is active in the scene; replaces a running count.
    void AddNumberText(int startNumber, int endNumber, std::string overText, float time);
    void ResetText(const std::string& text);
    void Stop_Co();
    // The shortest general decimal form of a value (12, 12.5).
    static std::string FormatNumber(float value);

    const char* TypeName() const override { return "TextHelper"; }

    static void Describe(auto& d) {
        using H = TextHelper;
        d.Class("TextHelper", "Counts a number on its object's text label", engine::BaseClass<engine::Behaviour>);
        d.Method("AddNumberText", "counts from start to end over time seconds, then shows overText", &H::AddNumberText);
        d.Method("ResetText", "stops a running count and shows the text", &H::ResetText);
        d.Method("Stop_Co", "stops a running count", &H::Stop_Co);
    }

protected:
    void Awake() override;

private:
    engine::Routine Count(float start, float end, std::string overText, float time);
    void StopCount();
    std::shared_ptr<engine::Coroutine> count_;
};
