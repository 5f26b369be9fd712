#pragma once
// The small types a class's `Describe(auto& d)` passes to any describer: its base class and
// the value names of an enumeration.
//
//   static void Describe(auto& d) {
//       d.Class("LoopList", "A horizontal carousel of recycled slots", engine::BaseClass<engine::Behaviour>);
//       d.Enumeration("loopListType", "endless or one-directional",
//                     engine::Values<loopListType>{{"Loop", loopListType::Loop}, {"singleDir", loopListType::singleDir}});
//       d.Configured("viewCount", "number of visible slots", &LoopList::viewCount);
//       d.Method("MoveList", "shifts every slot by a pointer distance", &LoopList::MoveList);
//   }

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class B>
struct BaseTag {};
// The described base class whose members objects also have (scripts see them; prefabs set them).
template <class B>
inline constexpr BaseTag<B> BaseClass{};

// The numbers a configured field takes; values outside are refused by prefabs and scripts alike.
template <class N>
struct Range {
    N min;
    N max;
    bool Holds(double v) const { return v >= static_cast<double>(min) && v <= static_cast<double>(max); }
    std::string Text() const { return NumberText(min) + " to " + NumberText(max); }
    std::string Expected() const { return "a number from " + Text() + " expected"; }

private:
    static std::string NumberText(N v) {
        std::string text = std::to_string(v);
        if (text.find('.') != std::string::npos) {
            while (text.ends_with('0')) text.pop_back();
            if (text.ends_with('.')) text.pop_back();
        }
        return text;
    }
};

template <class E>
struct Values {
    Values(std::initializer_list<std::pair<const char*, E>> values) : list(values) {}
    std::vector<std::pair<const char*, E>> list;
};

}  // namespace engine
