#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace {

using engine::Value;
using engine::ValueObject;

std::vector<std::string> Keys(const ValueObject& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object) keys.push_back(key);
    return keys;
}

// Small and large objects are looked up differently; both must behave the same as members
// are added, replaced and removed across the size where that changes.
TEST(ValueObjectTest, SetFindRemoveKeepOrderAtEverySize) {
    ValueObject object;
    std::vector<std::string> order;
    for (int k = 0; k < 30; ++k) {
        std::string key = "m" + std::to_string(k);
        object.Set(key, k);
        order.push_back(key);
        ASSERT_EQ(object.Size(), order.size());
        for (int j = 1; j <= k; ++j) ASSERT_EQ(object.Find("m" + std::to_string(j))->AsInt(), j) << k;
        EXPECT_EQ(object.Find("absent"), nullptr);
        // Replacing keeps the member where it is.
        object.Set("m0", 100 + k);
        EXPECT_EQ(Keys(object), order);
        EXPECT_EQ(object["m0"].AsInt(), 100 + k);
    }
    while (!object.Empty()) {
        size_t mid = order.size() / 2;
        // The key may view the very member being removed.
        ASSERT_TRUE(object.Remove(std::next(object.begin(), static_cast<std::ptrdiff_t>(mid))->first));
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(mid));
        EXPECT_EQ(Keys(object), order);
        for (const auto& key : order) ASSERT_NE(object.Find(key), nullptr) << key;
        EXPECT_FALSE(object.Remove("absent"));
    }
    object["new"] = Value("x");
    EXPECT_EQ(object.Find("new")->AsString(), "x");
    object.Clear();
    EXPECT_FALSE(object.Contains("new"));
}

TEST(ValueObjectTest, CopiesLookUpIndependently) {
    ValueObject object;
    for (int k = 0; k < 20; ++k) object.Set("k" + std::to_string(k), k);
    ValueObject copy = object;
    ASSERT_TRUE(copy.Remove("k5"));
    object.Set("extra", 1);
    EXPECT_EQ(copy.Size(), 19u);
    EXPECT_EQ(copy.Find("k19")->AsInt(), 19);
    EXPECT_EQ(copy.Find("extra"), nullptr);
    EXPECT_EQ(object.Find("k5")->AsInt(), 5);
    EXPECT_EQ(Value(copy)["k6"].AsInt(), 6);
}

}  // namespace
