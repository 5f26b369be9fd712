/*
 * Checks the numeric CRC-32 of a text against a known value and the decimal form from FileToCRC32,
 * including its treatment of non-ASCII characters. It also calls it from several threads at once
 * and compares the two lookup tables.
 */
#include "hotupdate/UpdateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/FileToCRC32.h"

namespace {

using GameLogic::UpdateManager;

TEST(UpdateManagerTest, NumericCrcMatchesTheDecimalForm) {
    UpdateManager* manager = UpdateManager::Instance();
    EXPECT_EQ(manager, UpdateManager::Instance());
    EXPECT_EQ(manager->GetCRC32Str(""), 0u);
    EXPECT_EQ(manager->GetCRC32Str("abc"), 891568578u);
    for (const char* text : {"time=1700000000&salt", "a", "The quick brown fox jumps over the lazy dog"})
        EXPECT_EQ(std::to_string(manager->GetCRC32Str(text)), GameCore::FileToCRC32::GetStrCRC32(text)) << text;
    // Each non-ASCII character (one, however many UTF-8 bytes) counts as "?".
    EXPECT_EQ(manager->GetCRC32Str("a中b"), manager->GetCRC32Str("a?b"));
    // Four UTF-8 bytes, but one character and so one "?", not four and not the two a UTF-16 count
    // would give.
    EXPECT_EQ(manager->GetCRC32Str("\xF0\x9F\x98\x80"), manager->GetCRC32Str("?"));
}

TEST(UpdateManagerTest, TableIsTheStandardOneAndSafeToShare) {
    UpdateManager* manager = UpdateManager::Instance();
    std::vector<std::thread> threads;
    std::vector<uint64_t> results(4);
    // Each thread writes its own element of a vector sized beforehand, so the results need no
    // lock.
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] { results[t] = manager->GetCRC32Str("abc"); });
    for (auto& thread : threads) thread.join();
    for (uint64_t r : results) EXPECT_EQ(r, 891568578u);
    manager->GetCRC32Table();
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(manager->Crc32Table[i], GameCore::FileToCRC32::Crc32Table[i]) << i;
}

}  // namespace
