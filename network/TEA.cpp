/*
 * Enciphers and deciphers byte arrays in place, block by block, and adds the length prefix of
 * outgoing frames. Encode copies the key once and goes through encrypt2 to encrypt; Decode goes
 * through decrypt2 to decrypt. The two are not mirror images: encrypt2 puts a clear 2-byte length
 * in front, while Decode starts at offset 0, so its caller must already have taken that prefix
 * off. Both directions run the same round function, with the additions of one undone by the
 * subtractions of the other.
 */
#include "network/TEA.h"

#include <stdexcept>

namespace GameLogic {
namespace {

uint32_t LoadBigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void StoreBigEndian(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// The variant's one difference from the published cipher: the sign bit is copied in.
inline uint32_t ShiftRightArithmetic(uint32_t v, int bits) {
    // For 0x80000000 and 5 bits this gives 0xFC000000, where an unsigned shift would give
    // 0x04000000; words below 0x80000000 come out the same either way.
    return static_cast<uint32_t>(static_cast<int32_t>(v) >> bits);
}

// Kept in unsigned words because the sums are meant to wrap modulo 2^32; in signed arithmetic that
// overflow would be undefined behaviour.
inline uint32_t Mix(uint32_t v, uint32_t sum, uint32_t a, uint32_t b) {
    return ((v << 4) + a) ^ (v + sum) ^ (ShiftRightArithmetic(v, 5) + b);
}

void RequireWholeBlocks(size_t size, size_t offset) {
    // The offset is compared first, since size - offset would wrap around for an offset past the
    // end. With offset 2, a size of 18 leaves 16 bytes and passes, 17 leaves 15 and throws; no
    // data at all passes as zero blocks.
    if (offset > size || (size - offset) % 8 != 0)
        throw std::length_error("TEA: data from the offset is not a whole number of 8-byte blocks");
}

}  // namespace

TEA::Key TEA::KEY() {
    return {key_[0].load(std::memory_order_relaxed), key_[1].load(std::memory_order_relaxed),
            key_[2].load(std::memory_order_relaxed), key_[3].load(std::memory_order_relaxed)};
}

void TEA::SetKey(const Key& key) {
    for (size_t i = 0; i < key.size(); ++i) key_[i].store(key[i], std::memory_order_relaxed);
    // Stored last and with release, so a thread that sees HasKey() turn true through its acquire
    // load also sees the four words written above.
    hasKey_.store(true, std::memory_order_release);
}

void TEA::ClearKey() {
    hasKey_.store(false, std::memory_order_release);
    for (auto& word : key_) word.store(0, std::memory_order_relaxed);
}

bool TEA::HasKey() { return hasKey_.load(std::memory_order_acquire); }

int32_t TEA::byteToInt(const std::vector<uint8_t>& content, size_t offset) {
    if (offset + 4 > content.size()) throw std::out_of_range("TEA::byteToInt past the end");
    return static_cast<int32_t>(LoadBigEndian(content.data() + offset));
}

void TEA::intToByte(std::vector<uint8_t>& bys, size_t offset, int32_t content) {
    if (offset + 4 > bys.size()) throw std::out_of_range("TEA::intToByte past the end");
    StoreBigEndian(bys.data() + offset, static_cast<uint32_t>(content));
}

int16_t TEA::byteToShort(const std::vector<uint8_t>& content, size_t offset) {
    if (offset + 2 > content.size()) throw std::out_of_range("TEA::byteToShort past the end");
    // The cast makes values from 0x8000 up negative: a length of 40000 written by shortToByte
    // reads back as -25536, so a caller that wants a length must convert it to unsigned.
    return static_cast<int16_t>((content[offset] << 8) | content[offset + 1]);
}

void TEA::shortToByte(std::vector<uint8_t>& bys, size_t offset, int32_t content) {
    if (offset + 2 > bys.size()) throw std::out_of_range("TEA::shortToByte past the end");
    bys[offset] = static_cast<uint8_t>(content >> 8);
    bys[offset + 1] = static_cast<uint8_t>(content);
}

namespace {

template <int N>
void LoadBlocks(const uint8_t* blocks, uint32_t (&x)[N], uint32_t (&y)[N]) {
    for (int b = 0; b < N; ++b) {
        x[b] = LoadBigEndian(blocks + 8 * b);
        y[b] = LoadBigEndian(blocks + 8 * b + 4);
    }
}

template <int N>
void StoreBlocks(uint8_t* blocks, const uint32_t (&x)[N], const uint32_t (&y)[N]) {
    for (int b = 0; b < N; ++b) {
        StoreBigEndian(blocks + 8 * b, x[b]);
        StoreBigEndian(blocks + 8 * b + 4, y[b]);
    }
}

// Blocks are independent: N of them are taken through the rounds together, so that their
// dependency chains overlap in the processor instead of running one after another.
template <int N>
void EncipherBlocks(uint8_t* blocks, const TEA::Key& key) {
    uint32_t x[N], y[N];
    LoadBlocks<N>(blocks, x, y);
    const uint32_t k0 = static_cast<uint32_t>(key[0]), k1 = static_cast<uint32_t>(key[1]);
    const uint32_t k2 = static_cast<uint32_t>(key[2]), k3 = static_cast<uint32_t>(key[3]);
    uint32_t sum = 0;
    for (int i = 0; i < TEA::TIMES; ++i) {
        sum += TEA::DELTA;
        for (int b = 0; b < N; ++b) {
            x[b] += Mix(y[b], sum, k0, k1);
            // Uses the x just updated above, not the one the round began with. Deciphering relies
            // on this order.
            y[b] += Mix(x[b], sum, k2, k3);
        }
    }
    StoreBlocks<N>(blocks, x, y);
}

template <int N>
void DecipherBlocks(uint8_t* blocks, const TEA::Key& key) {
    uint32_t x[N], y[N];
    LoadBlocks<N>(blocks, x, y);
    const uint32_t k0 = static_cast<uint32_t>(key[0]), k1 = static_cast<uint32_t>(key[1]);
    const uint32_t k2 = static_cast<uint32_t>(key[2]), k3 = static_cast<uint32_t>(key[3]);
    // Where enciphering ends after 32 additions, modulo 2^32: 0xC6EF3720. The loop walks it back
    // down, lowering it after each round, so every round meets the sum it was enciphered with.
    uint32_t sum = TEA::DELTA * TEA::TIMES;
    for (int i = 0; i < TEA::TIMES; ++i) {
        for (int b = 0; b < N; ++b) {
            // y is undone before x, the reverse of enciphering: its Mix needs the x that is still
            // in its final state for this round.
            y[b] -= Mix(x[b], sum, k2, k3);
            x[b] -= Mix(y[b], sum, k0, k1);
        }
        sum -= TEA::DELTA;
    }
    StoreBlocks<N>(blocks, x, y);
}

// Affects speed only: blocks don't influence each other, so another batch size gives the same
// bytes.
constexpr size_t INTERLEAVE = 8;

}  // namespace

void TEA::EncipherBlock(uint8_t* block, const Key& key) { EncipherBlocks<1>(block, key); }

void TEA::DecipherBlock(uint8_t* block, const Key& key) { DecipherBlocks<1>(block, key); }

std::vector<uint8_t>& TEA::encrypt(std::vector<uint8_t>& content, size_t offset, const Key& key) {
    RequireWholeBlocks(content.size(), offset);
    size_t at = offset;
    // Batches of 64 bytes first, then single blocks for the rest: 152 bytes take two batches and
    // three singles. The subtraction can't wrap, because the offset was checked and each step
    // stays within the array.
    for (; content.size() - at >= 8 * INTERLEAVE; at += 8 * INTERLEAVE) EncipherBlocks<INTERLEAVE>(content.data() + at, key);
    for (; at < content.size(); at += 8) EncipherBlocks<1>(content.data() + at, key);
    return content;
}

std::vector<uint8_t>& TEA::decrypt(std::vector<uint8_t>& encryptContent, size_t offset, const Key& key) {
    RequireWholeBlocks(encryptContent.size(), offset);
    size_t at = offset;
    for (; encryptContent.size() - at >= 8 * INTERLEAVE; at += 8 * INTERLEAVE)
        DecipherBlocks<INTERLEAVE>(encryptContent.data() + at, key);
    for (; at < encryptContent.size(); at += 8) DecipherBlocks<1>(encryptContent.data() + at, key);
    return encryptContent;
}

std::vector<uint8_t> TEA::encrypt2(const std::vector<uint8_t>& content, const Key& key) {
    const size_t n = content.size();
    // Rounds the content up to whole blocks after the 2-byte prefix: 5 bytes give a frame of 10, 9
    // give 18, and an empty message gives the prefix alone.
    std::vector<uint8_t> frame(2 + (n + 7) / 8 * 8, 0);
    // Holds the length before padding, which is what the receiving side needs to cut the zeros off
    // again.
    shortToByte(frame, 0, static_cast<int32_t>(n & 0xFFFF));
    std::copy(content.begin(), content.end(), frame.begin() + 2);
    return encrypt(frame, 2, key);
}

std::vector<uint8_t>& TEA::decrypt2(std::vector<uint8_t>& encryptContent, size_t len, size_t offset, const Key& key) {
    decrypt(encryptContent, offset, key);
    // len counts from the start of the array, not from offset. With offset 0, 16 deciphered bytes
    // and a len of 13 lose the 3 bytes of padding.
    if (len != encryptContent.size()) encryptContent.resize(len, 0);
    return encryptContent;
}

std::vector<uint8_t> TEA::Encode(const std::vector<uint8_t>& message) const { return encrypt2(message, KEY()); }

std::vector<uint8_t>& TEA::Decode(std::vector<uint8_t>& data, size_t len) const { return decrypt2(data, len, 0, KEY()); }

}  // namespace GameLogic
