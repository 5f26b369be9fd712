#pragma once
// Wrappers that let a field-based serializer store a list or a dictionary: the list is kept as
// it is; the dictionary travels as two parallel lists, `keys` and `values`. Plain values; use
// from one thread at a time.

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

template <class... T>
class Serialization;

template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> target) : target(std::move(target)) {}
    std::vector<T>& ToList() { return target; }

    std::vector<T> target;
};

template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    Serialization() = default;
    explicit Serialization(std::unordered_map<TKey, TValue> target) : target(std::move(target)) {}
    std::unordered_map<TKey, TValue>& ToDictionary() { return target; }

    // Copies the dictionary into the parallel lists before the serializer reads them.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(target.size());
        values.reserve(target.size());
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
    }
    // Rebuilds the dictionary from the first n pairs (n = the shorter list); a repeated key
    // keeps its last value rather than failing the whole load.
    void OnAfterDeserialize() {
        size_t count = std::min(keys.size(), values.size());
        target = std::unordered_map<TKey, TValue>();
        target.reserve(count);
        for (size_t i = 0; i < count; ++i) target.insert_or_assign(keys[i], values[i]);
    }

    std::unordered_map<TKey, TValue> target;
    std::vector<TKey> keys;
    std::vector<TValue> values;
};
