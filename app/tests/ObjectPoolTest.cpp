/*
 * Checks the stack pools and the list pools by what a caller can see: which instance comes back,
 * the counts, the hooks and the log. Typed tests run the common contract on GameCore::ObjectPool
 * and ActionCustom::ObjectPool; hooks are then tested on the first and the capacity argument on
 * the second. Refused calls show up as captured log lines, not as exceptions.
 */
#include "app/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ActionCustomObjectPool.h"
#include "app/ListPool.h"
#include "app/tests/ObjectPoolLogCapture.h"

namespace {

const char* const kAlreadyReleased = "Internal error. Trying to destroy object that is already released to pool.";

struct Record {
    int value = 0;
};

// Both stack pools share their get/release contract; the typed tests run it on each.
template <class Pool>
class StackPoolTest : public ::testing::Test {};
using StackPools = ::testing::Types<GameCore::ObjectPool<Record>, ActionCustom::ObjectPool<Record>>;
TYPED_TEST_SUITE(StackPoolTest, StackPools);

TYPED_TEST(StackPoolTest, LastReleasedComesBackFirstAndCountsFollow) {
    TypeParam pool;
    auto a = pool.Get();
    auto b = pool.Get();
    ASSERT_NE(a, b);
    pool.Release(a);
    pool.Release(b);
    // This Get() pops b without creating anything, so countAll stays at the two instances made
    // above and a is the one spare left.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.countAll, 2);
    EXPECT_EQ(pool.countInactive(), 1);
}

TYPED_TEST(StackPoolTest, ReleasingTheTopSpareAgainIsLoggedAndIgnored) {
    ObjectPoolLogCapture log;
    TypeParam pool;
    auto a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.Count(engine::LogType::Error, kAlreadyReleased), 1);
    EXPECT_EQ(pool.countInactive(), 1);
    // Had the second release pushed a again, these two calls would give one object to two owners.
    // The first call pops a; the second finds the pool empty and creates, which takes countAll
    // from 1 to 2.
    auto first = pool.Get();
    auto second = pool.Get();
    EXPECT_EQ(first, a);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.countAll, 2);
}

TEST(GameCoreObjectPool, HooksSeeTheInstanceAndActiveCountTracksHandouts) {
    std::vector<Record*> got;
    std::vector<Record*> released;
    GameCore::ObjectPool<Record> pool([&](const std::shared_ptr<Record>& r) { got.push_back(r.get()); },
                                      [&](const std::shared_ptr<Record>& r) {
                                          released.push_back(r.get());
                                          r->value = 0;
                                      });
    auto a = pool.Get();
    auto b = pool.Get();
    a->value = 7;
    pool.Release(a);
    EXPECT_EQ(pool.countActive(), 1);
    pool.Release(b);
    pool.Release(b);  // rejected: the release hook must not run again
    EXPECT_EQ(pool.countActive(), 0);
    // Reuses b, the last one put back. The get hook has then seen a, b, b and the release hook a,
    // b.
    auto again = pool.Get();
    EXPECT_EQ((std::vector<Record*>{a.get(), b.get(), b.get()}), got);
    EXPECT_EQ((std::vector<Record*>{a.get(), b.get()}), released);
    // a is still a spare here; the 7 written above was cleared by the release hook, not by the
    // pool.
    EXPECT_EQ(a->value, 0);
    EXPECT_EQ(pool.countActive(), 1);
}

TEST(ActionCustomObjectPool, NegativeCapacityIsLoggedNamingCountAndThePoolStillWorks) {
    ObjectPoolLogCapture log;
    ActionCustom::ObjectPool<Record> pool(-1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "count"));
    auto r = pool.Get();
    pool.Release(r);
    EXPECT_EQ(pool.Get(), r);

    // A second capture is needed because log already holds the error for -1; this one starts empty
    // and must stay so for a valid capacity.
    ObjectPoolLogCapture quiet;
    ActionCustom::ObjectPool<Record> sized(64);
    EXPECT_EQ(quiet.Size(), 0u);
}

TEST(ListPool, ReleasedListComesBackEmptyAndIsReused) {
    auto list = GameCore::ListPool<int>::Get();
    ASSERT_NE(list, nullptr);
    list->assign({1, 2, 3});
    auto other = GameCore::ListPool<int>::Get();
    EXPECT_NE(other, list);
    // The list holding 1, 2, 3 goes back last, so the next Get() returns that one and not other.
    // That makes the empty() check below mean something.
    GameCore::ListPool<int>::Release(other);
    GameCore::ListPool<int>::Release(list);
    auto again = GameCore::ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    // Each element type has its own pool.
    auto strings = GameCore::ListPool<std::string>::Get();
    EXPECT_TRUE(strings->empty());
    GameCore::ListPool<std::string>::Release(strings);
    GameCore::ListPool<int>::Release(again);
}

}  // namespace
