/*
 * Holds the event argument conversions that need more than a plain Value constructor: vectors and
 * raw object pointers.
 */
#include "platform/engine/ui/Event.h"

#include "platform/engine/GameObject.h"

namespace engine {

Value ToEventValue(Vector2 v) {
    ValueObject o;
    o.Set("x", Value(v.x));
    o.Set("y", Value(v.y));
    return Value(std::move(o));
}

Value ToEventValue(GameObject* object) { return object ? Value::FromObject(object->SharedFromThis()) : Value(); }

}  // namespace engine
