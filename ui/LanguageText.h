#pragma once
// A text label that carries the index of its entry in the language table. Main thread only.

#include "platform/engine/DescribeTags.h"
#include "platform/engine/ui/Text.h"

class LanguageText : public engine::Text {
public:
    int LanguageIndex = 0;
    const char* TypeName() const override { return "LanguageText"; }

    static void Describe(auto& d) {
        d.Class("LanguageText", "A text label carrying its entry's index in the language table",
                engine::BaseClass<engine::Text>);
        d.Configured("LanguageIndex", "index of the label's entry in the language table", &LanguageText::LanguageIndex);
    }
};
