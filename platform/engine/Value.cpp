/*
 * Implements the dynamic value passed between subsystems, with its ordered object type and
 * callables. The As... readers do not fail on a wrong type: they return a fallback or a shared
 * empty constant, while the Mutable... accessors replace the content with a new container.
 * ValueObject keeps members in insertion order and adds a key index only once it grows past
 * kLinearMax, and each change must keep the two in step.
 */
#include "platform/engine/Value.h"

namespace engine {

namespace {
// Readers return references, so their empty results need objects that outlive the call.
const std::string kEmptyString;
const ValueArray kEmptyArray;
const ValueObject kEmptyObject;
const CallablePtr kNullCallable;
const ObjectRef kNullRef;
const Value kNullValue;

class FunctionCallable final : public Callable {
public:
    explicit FunctionCallable(std::function<Value(const ValueArray&)> fn) : fn_(std::move(fn)) {}
    // An empty std::function would throw when called; here it yields a null Value.
    Value Call(const ValueArray& args) override { return fn_ ? fn_(args) : Value(); }

private:
    std::function<Value(const ValueArray&)> fn_;
};
}  // namespace

// By default the same as Call; FunctionCallable leaves it so.
Value Callable::CallRaising(const ValueArray& args) { return Call(args); }

CallablePtr MakeCallable(std::function<Value(const ValueArray&)> fn) {
    return std::make_shared<FunctionCallable>(std::move(fn));
}

// Returns members_.size() when the key is absent. Small objects are scanned and larger ones use
// index_, so index_ must be complete whenever the size exceeds kLinearMax.
size_t ValueObject::IndexOf(std::string_view key) const {
    if (members_.size() > kLinearMax) {
        auto it = index_.find(key);
        return it == index_.end() ? members_.size() : it->second;
    }
    for (size_t k = 0; k < members_.size(); ++k)
        if (members_[k].first == key) return k;
    return members_.size();
}

Value* ValueObject::Find(std::string_view key) {
    size_t pos = IndexOf(key);
    return pos == members_.size() ? nullptr : &members_[pos].second;
}

const Value* ValueObject::Find(std::string_view key) const {
    size_t pos = IndexOf(key);
    return pos == members_.size() ? nullptr : &members_[pos].second;
}

Value& ValueObject::Set(std::string key, Value value) {
    // Replacing a value keeps the member's position, so index_ stays valid.
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members_.emplace_back(std::move(key), std::move(value));
    if (members_.size() > kLinearMax) {
        // An empty index means the limit was just crossed, so all members are entered; later
        // additions enter only the new one.
        if (index_.empty()) {
            index_.reserve(members_.size());
            for (size_t k = 0; k < members_.size(); ++k) index_.emplace(members_[k].first, k);
        } else {
            index_.emplace(members_.back().first, members_.size() - 1);
        }
    }
    return members_.back().second;
}

Value& ValueObject::operator[](const std::string& key) {
    if (Value* existing = Find(key)) return *existing;
    return Set(key, Value());
}

bool ValueObject::Remove(std::string_view key) {
    size_t pos = IndexOf(key);
    if (pos == members_.size()) return false;
    // The index goes first: `key` may view the member being erased.
    if (members_.size() - 1 <= kLinearMax) {
        // Back at the scanning size; emptying the index also makes Set rebuild it on the next
        // crossing.
        index_.clear();
    } else {
        index_.erase(index_.find(key));
        // Members after the gap move down one: removing position 1 turns 2 into 1.
        for (auto& [name, idx] : index_)
            if (idx > pos) --idx;
    }
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

void ValueObject::Clear() {
    members_.clear();
    index_.clear();
}

// Order counts: the same members inserted in another order compare unequal.
bool ValueObject::operator==(const ValueObject& other) const { return members_ == other.members_; }

bool Value::AsBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

int64_t Value::AsInt(int64_t fallback) const {
    if (auto* i = std::get_if<int64_t>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) {
        // NaN is the one value unequal to itself. The limits are 2^63 either way, beyond which the
        // cast would be undefined; -2^63 itself also falls back. Other values truncate toward
        // zero: -3.9 gives -3.
        if (!(*d == *d) || *d >= 9.2233720368547758e18 || *d <= -9.2233720368547758e18) return fallback;
        return static_cast<int64_t>(*d);
    }
    return fallback;
}

double Value::AsDouble(double fallback) const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    return fallback;
}

const std::string& Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return kEmptyString;
}

const std::string& Value::AsBytesOrString() const {
    if (auto* b = std::get_if<Bytes>(&v_)) return b->data;
    return AsString();
}

const ValueArray& Value::AsArray() const {
    if (auto* a = std::get_if<std::shared_ptr<ValueArray>>(&v_)) return **a;
    return kEmptyArray;
}

const ValueObject& Value::AsObject() const {
    if (auto* o = std::get_if<std::shared_ptr<ValueObject>>(&v_)) return **o;
    return kEmptyObject;
}

ValueArray& Value::MutableArray() {
    // Any other content, such as a number or string, is discarded here.
    if (!IsArray()) v_ = std::make_shared<ValueArray>();
    return *std::get<std::shared_ptr<ValueArray>>(v_);
}

ValueObject& Value::MutableObject() {
    if (!IsObject()) v_ = std::make_shared<ValueObject>();
    return *std::get<std::shared_ptr<ValueObject>>(v_);
}

const CallablePtr& Value::AsFunction() const {
    if (auto* f = std::get_if<CallablePtr>(&v_)) return *f;
    return kNullCallable;
}

const ObjectRef& Value::AsRef() const {
    if (auto* r = std::get_if<ObjectRef>(&v_)) return *r;
    return kNullRef;
}

// A missing key or a non-object gives the shared null, so lookups like v["a"]["b"] can be chained
// without checks.
const Value& Value::operator[](std::string_view key) const {
    const Value* found = AsObject().Find(key);
    return found ? *found : kNullValue;
}

const char* Value::TypeName() const {
    // Indexed by the variant's alternative, so the names must follow its order.
    static const char* const names[] = {"null",  "boolean", "integer", "number",   "string",
                                        "bytes", "array",   "object",  "function", "object reference"};
    return names[v_.index()];
}

bool Value::operator==(const Value& other) const {
    // Numbers compare across types, so 1 equals 1.0. Two integers compare exactly, as doubles
    // cannot tell 2^53 from 2^53 + 1.
    if (IsNumber() && other.IsNumber()) {
        if (IsInt() && other.IsInt()) return AsInt() == other.AsInt();
        return AsDouble() == other.AsDouble();
    }
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Array: return AsArray() == other.AsArray();
        case Type::Object: return AsObject() == other.AsObject();
        case Type::Function: {
            const auto& a = AsFunction();
            const auto& b = other.AsFunction();
            // Two null functions are equal; distinct callables are equal if Equals says so.
            return a == b || (a && b && a->Equals(*b));
        }
        default: return v_ == other.v_;
    }
}

}  // namespace engine
