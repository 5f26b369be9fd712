#pragma once
// The dynamic value that carries the framework's untyped values: JSON documents, event
// arguments, arguments of script calls, values crossing to and from Lua.
// Objects keep insertion order, which is their enumeration order (JSON writes members in it).
// A Value is a plain value type; it is not thread-safe to share one between threads while
// one of them writes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueArray = std::vector<Value>;

// Raw bytes, kept apart from text so byte strings cross to Lua unchanged.
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

class ValueObject;

// Something callable held in a Value: a script function, a native callback.
// Equals lets two handles to the same script function compare equal (event handler removal).
class Callable {
public:
    virtual ~Callable() = default;
    virtual Value Call(const ValueArray& args) = 0;
    // The same call, but a failure reaches the caller as an exception: a script function's
    // error is thrown as engine::ScriptCallError instead of being reported and swallowed.
    virtual Value CallRaising(const ValueArray& args);
    // False once the callable can no longer run (its script state closed).
    virtual bool IsValid() const { return true; }
    virtual bool Equals(const Callable& other) const { return this == &other; }
};
using CallablePtr = std::shared_ptr<Callable>;

// A native callback wrapped as a Callable.
CallablePtr MakeCallable(std::function<Value(const ValueArray&)> fn);

// A native object carried by reference (a game object, a buffer); the type tag lets the
// receiver check what it holds before casting.
struct ObjectRef {
    std::shared_ptr<void> ptr;
    std::type_index type = typeid(void);
    bool operator==(const ObjectRef& other) const { return ptr == other.ptr; }
    template <class T>
    std::shared_ptr<T> As() const {
        return type == typeid(T) ? std::static_pointer_cast<T>(ptr) : nullptr;
    }
};

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Bytes, Array, Object, Function, Ref };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(uint32_t i) : v_(static_cast<int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)), single_(true) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(ValueArray a);
    Value(ValueObject o);
    Value(CallablePtr f) : v_(std::move(f)) {}
    Value(ObjectRef r) : v_(std::move(r)) {}
    template <class T>
    static Value FromObject(std::shared_ptr<T> p) {
        return Value(ObjectRef{std::static_pointer_cast<void>(std::move(p)), typeid(T)});
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsInt() const { return type() == Type::Int; }
    bool IsDouble() const { return type() == Type::Double; }
    bool IsNumber() const { return IsInt() || IsDouble(); }
    bool IsString() const { return type() == Type::String; }
    bool IsBytes() const { return type() == Type::Bytes; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }
    bool IsFunction() const { return type() == Type::Function; }
    bool IsRef() const { return type() == Type::Ref; }
    // A number made from a 32-bit float: it reads as a double like any other, but conversions
    // that treat floats apart (ConvertUtil::ObjToInt truncates them) can tell.
    bool IsSingle() const { return single_ && IsDouble(); }

    // Typed reads with a fallback when the value holds another type.
    bool AsBool(bool fallback = false) const;
    int64_t AsInt(int64_t fallback = 0) const;  // doubles truncate toward zero
    double AsDouble(double fallback = 0) const;
    const std::string& AsString() const;  // empty for non-strings
    const std::string& AsBytesOrString() const;
    const ValueArray& AsArray() const;    // empty for non-arrays
    const ValueObject& AsObject() const;  // empty for non-objects
    ValueArray& MutableArray();           // converts a non-array to an empty array
    ValueObject& MutableObject();         // converts a non-object to an empty object
    const CallablePtr& AsFunction() const;
    const ObjectRef& AsRef() const;

    // Member lookup on objects; null Value when absent or not an object.
    const Value& operator[](std::string_view key) const;
    const char* TypeName() const;
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, std::shared_ptr<ValueArray>,
                 std::shared_ptr<ValueObject>, CallablePtr, ObjectRef>
        v_;
    bool single_ = false;
};

// Insertion-ordered string-keyed map (a JSON object, a hash table).
class ValueObject {
public:
    Value* Find(std::string_view key);
    const Value* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces an existing member in place (keeping its position) or appends a new one.
    Value& Set(std::string key, Value value);
    Value& operator[](const std::string& key);
    bool Remove(std::string_view key);
    void Clear();
    // Makes room for n members up front (a reader that knows the count avoids regrowth).
    void Reserve(size_t n) { members_.reserve(n); }
    size_t Size() const { return members_.size(); }
    bool Empty() const { return members_.empty(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }
    auto begin() { return members_.begin(); }
    auto end() { return members_.end(); }
    bool operator==(const ValueObject& other) const;

private:
    // Hashes keys as string_views so lookups by view need no std::string temporary.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    // Most objects are small records, where a linear scan beats hashing and a hash node per
    // member is the dominant cost; the index exists only while Size() > kLinearMax.
    static constexpr size_t kLinearMax = 8;
    size_t IndexOf(std::string_view key) const;  // Size() when absent

    std::vector<std::pair<std::string, Value>> members_;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

inline Value::Value(ValueArray a) : v_(std::make_shared<ValueArray>(std::move(a))) {}
inline Value::Value(ValueObject o) : v_(std::make_shared<ValueObject>(std::move(o))) {}

}  // namespace engine
