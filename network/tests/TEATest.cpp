/*
 * Checks the block cipher and the framing that the socket messages are built on: round trips,
 * sizes, refused input and big-endian helpers. The static functions take their key as an argument,
 * while Encode and Decode use the key that the fixture sets before each test and clears after it.
 * A separate implementation of the published cipher serves to show that this variant gives
 * different bytes.
 */
#include "network/TEA.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using GameLogic::TEA;
using Bytes = std::vector<uint8_t>;

// The casts are needed: the two middle words exceed the largest int32_t, and braces refuse such a
// narrowing.
const TEA::Key KEY = {0x01234567, static_cast<int32_t>(0x89ABCDEF), static_cast<int32_t>(0xFEDCBA98), 0x76543210};

// The published algorithm (logical shifts), for comparison.
void PublishedEncipher(uint8_t* block, const TEA::Key& key) {
    auto load = [](const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; };
    uint32_t x = load(block), y = load(block + 4), sum = 0;
    const auto k = [&](int i) { return static_cast<uint32_t>(key[static_cast<size_t>(i)]); };
    for (int i = 0; i < 32; ++i) {
        sum += 0x9E3779B9u;
        x += ((y << 4) + k(0)) ^ (y + sum) ^ ((y >> 5) + k(1));
        y += ((x << 4) + k(2)) ^ (x + sum) ^ ((x >> 5) + k(3));
    }
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(x >> (24 - 8 * i));
        block[4 + i] = static_cast<uint8_t>(y >> (24 - 8 * i));
    }
}

class TEATest : public ::testing::Test {
protected:
    void SetUp() override { TEA::SetKey(KEY); }
    void TearDown() override { TEA::ClearKey(); }
    TEA crypto;
};

TEST_F(TEATest, EncodeOfAnEmptyMessageIsTheTwoLengthBytes) { EXPECT_EQ(crypto.Encode({}), (Bytes{0x00, 0x00})); }

TEST_F(TEATest, NineBytesBecomeAnEighteenByteFrameThatDecodesBack) {
    const Bytes message = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes frame = crypto.Encode(message);
    // Nine bytes are padded to two blocks of eight, and two length bytes go in front: 16 + 2 = 18.
    ASSERT_EQ(frame.size(), 18u);
    EXPECT_EQ(frame[0], 0x00);
    EXPECT_EQ(frame[1], 0x09);
    Bytes body(frame.begin() + 2, frame.end());
    EXPECT_EQ(crypto.Decode(body, 9), message);
}

TEST_F(TEATest, TopBitBlocksRoundTripAndDifferFromThePublishedCipher) {
    // Both words have their top bit set, where a right shift that copies the sign differs from a
    // logical one.
    const Bytes plain = {0x80, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFE};
    Bytes ours = plain, published = plain;
    TEA::encrypt(ours, 0, KEY);
    PublishedEncipher(published.data(), KEY);
    EXPECT_NE(ours, published);
    TEA::decrypt(ours, 0, KEY);
    EXPECT_EQ(ours, plain);
}

TEST_F(TEATest, Decrypt2KeepsTheArrayWhenTheLengthMatchesAndResizesOtherwise) {
    Bytes data(16, 7);
    TEA::encrypt(data, 0, KEY);
    Bytes copy = data;
    Bytes& same = TEA::decrypt2(data, 16, 0, KEY);
    EXPECT_EQ(&same, &data);
    EXPECT_EQ(TEA::decrypt2(copy, 20, 0, KEY).size(), 20u);
    EXPECT_EQ(copy[19], 0);
}

TEST_F(TEATest, PartialBlocksAreRefusedAndLeftUnchanged) {
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_THROW(TEA::encrypt(data, 0, KEY), std::length_error);
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // From offset 1, eight bytes remain, exactly one block.
    EXPECT_NO_THROW(TEA::encrypt(data, 1, KEY));
}

TEST_F(TEATest, BigEndianHelpers) {
    Bytes bytes(6, 0);
    TEA::intToByte(bytes, 1, -2);
    EXPECT_EQ(bytes, (Bytes{0, 0xFF, 0xFF, 0xFF, 0xFE, 0}));
    EXPECT_EQ(TEA::byteToInt(bytes, 1), -2);
    // Keeps the low 16 bits: 0x12345 is stored as 0x2345.
    TEA::shortToByte(bytes, 4, 0x12345);
    EXPECT_EQ(TEA::byteToShort(bytes, 4), 0x2345);
    EXPECT_THROW(TEA::byteToInt(bytes, 3), std::out_of_range);
}

TEST_F(TEATest, TheKeyIsASettingUntilSet) {
    EXPECT_TRUE(TEA::HasKey());
    EXPECT_EQ(TEA::KEY(), KEY);
    TEA::ClearKey();
    EXPECT_FALSE(TEA::HasKey());
}

}  // namespace
