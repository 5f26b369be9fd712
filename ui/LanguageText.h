#pragma once
// A text label that carries the index of its entry in the language table. Main thread only.

#include "platform/engine/ui/Text.h"

class LanguageText : public engine::Text {
public:
    int LanguageIndex = 0;
    const char* TypeName() const override { return "LanguageText"; }
};
