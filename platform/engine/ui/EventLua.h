#pragma once
// Exposes a widget's event member (Button::onClick, Toggle::onValueChanged...) to scripts as an
// object kept alive by its widget, so a script holding the event keeps the widget's memory.

#include <memory>

namespace engine {

template <class W, class E>
auto EventMember(E W::*member) {
    return [member](std::shared_ptr<W> self) { return std::shared_ptr<E>(self, &((*self).*member)); };
}

}  // namespace engine
