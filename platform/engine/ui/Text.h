/*
 * Holds a label's string and layout settings as plain public members on top of Graphic, with no
 * layout or drawing done here. C++ code writes the members directly, so no setter checks a value
 * or reacts to a change. Describe hands the same members, by pointer, to whatever describer it is
 * given, and the Lua binding is built from that.
 */
#pragma once
// A UI text label: the string and how it would be laid out. Main thread only.

#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

// Values run row by row, three to a row, so value / 3 is the row and value % 3 the column:
// MiddleRight is 5, giving row 1 (middle) and column 2 (right). Reordering them breaks this.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// The values combine as bits: Bold (1) | Italic (2) is 3, BoldAndItalic.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
public:
    // The colour belongs to Graphic, so it is assigned in the body, after the base constructor has
    // run, and replaces what that left: an opaque dark grey, 50 / 255 being about 0.196 per
    // channel.
    Text() { color = Color(50.0f / 255, 50.0f / 255, 50.0f / 255, 1); }

    std::string text;
    // Any engine asset used as the font; null means the default font.
    std::shared_ptr<Object> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;

    const char* TypeName() const override { return "Text"; }

    static void Describe(auto& d) {
        d.Class("engine.Text", "A UI text label and how it is laid out", BaseClass<Graphic>);
        // These name tables are written by hand; an enumerator added above still compiles when it
        // is left out here.
        d.Enumeration("TextAnchor", "where the text sits in its rectangle",
                      Values<TextAnchor>{{"UpperLeft", TextAnchor::UpperLeft},
                                         {"UpperCenter", TextAnchor::UpperCenter},
                                         {"UpperRight", TextAnchor::UpperRight},
                                         {"MiddleLeft", TextAnchor::MiddleLeft},
                                         {"MiddleCenter", TextAnchor::MiddleCenter},
                                         {"MiddleRight", TextAnchor::MiddleRight},
                                         {"LowerLeft", TextAnchor::LowerLeft},
                                         {"LowerCenter", TextAnchor::LowerCenter},
                                         {"LowerRight", TextAnchor::LowerRight}});
        d.Enumeration("FontStyle", "weight and slant of the letters",
                      Values<FontStyle>{{"Normal", FontStyle::Normal},
                                        {"Bold", FontStyle::Bold},
                                        {"Italic", FontStyle::Italic},
                                        {"BoldAndItalic", FontStyle::BoldAndItalic}});
        d.Configured("text", "the string shown", &Text::text);
        d.Field("font", "the font asset; null uses the default font", &Text::font);
        d.Configured("fontSize", "letter size in points", &Text::fontSize);
        d.Configured("fontStyle", "weight and slant of the letters", &Text::fontStyle);
        d.Configured("alignment", "where the text sits in its rectangle", &Text::alignment);
        d.Configured("lineSpacing", "distance between lines, in line heights", &Text::lineSpacing);
        d.Configured("supportRichText", "markup tags in the text are read, not shown", &Text::supportRichText);
        d.Configured("resizeTextForBestFit", "the size shrinks so the text fits its rectangle",
                     &Text::resizeTextForBestFit);
    }
};

}  // namespace engine
