/*
 * Checks that the map wrapper turns its dictionary into parallel key and value lists and back, and
 * that the list wrapper keeps order.
 */
#include "app/Serialization.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SerializationTest, DictionaryTravelsAsParallelListsAndBack) {
    Serialization<std::string, int> wrapper({{"a", 1}, {"b", 2}});
    wrapper.OnBeforeSerialize();
    ASSERT_EQ(wrapper.keys.size(), 2u);
    // An unordered map has no fixed order, so each key is matched with the value at its own index.
    for (size_t i = 0; i < wrapper.keys.size(); ++i) EXPECT_EQ(wrapper.target.at(wrapper.keys[i]), wrapper.values[i]);

    Serialization<std::string, int> loaded;
    // x occurs twice and the later value wins, giving 3.
    loaded.keys = {"x", "y", "x", "z"};
    loaded.values = {1, 2, 3};  // one value short: "z" is dropped
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.ToDictionary(), (std::unordered_map<std::string, int>{{"x", 3}, {"y", 2}}));
}

TEST(SerializationTest, ListIsKeptAsItIs) {
    Serialization<int> list({3, 1, 2});
    EXPECT_EQ(list.ToList(), (std::vector<int>{3, 1, 2}));
}

}  // namespace
