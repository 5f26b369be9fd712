#pragma once
// The game-server connection's block cipher: TEA (64-bit blocks, 128-bit key, 32 cycles) in
// the variant whose right shifts are arithmetic shifts of signed 32-bit words, so both ends
// must use this variant. Blocks are two big-endian words. The key is a deployment setting
// (NetworkSettings), never a constant of the code and never logged; until it is set HasKey()
// is false and the socket client refuses to connect.
// The functions keep no state besides the key, which is read atomically: Encode runs on the
// main thread, Decode on the network thread, each on its own array.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GameLogic {

class TEA {
public:
    using Key = std::array<int32_t, 4>;
    static constexpr int32_t TIMES = 32;
    static constexpr uint32_t DELTA = 0x9E3779B9u;

    // The shared key (k0..k3). Set at start-up from the deployment settings.
    static Key KEY();
    static void SetKey(const Key& key);
    static void ClearKey();
    static bool HasKey();

    static int32_t byteToInt(const std::vector<uint8_t>& content, size_t offset);
    static void intToByte(std::vector<uint8_t>& bys, size_t offset, int32_t content);
    static int16_t byteToShort(const std::vector<uint8_t>& content, size_t offset);
    static void shortToByte(std::vector<uint8_t>& bys, size_t offset, int32_t content);

    // En/deciphers in place every 8-byte block from `offset` on. The data from `offset` to the
    // end must be whole blocks: otherwise std::length_error and nothing is changed.
    static std::vector<uint8_t>& encrypt(std::vector<uint8_t>& content, size_t offset, const Key& key);
    static std::vector<uint8_t>& decrypt(std::vector<uint8_t>& encryptContent, size_t offset, const Key& key);
    // A new frame: 2-byte big-endian length (low 16 bits), then the content zero-padded to
    // whole blocks and enciphered.
    static std::vector<uint8_t> encrypt2(const std::vector<uint8_t>& content, const Key& key);
    // Deciphers in place from `offset`, then resizes to `len` (cut, or zero-extended) when it
    // differs from the array's length.
    static std::vector<uint8_t>& decrypt2(std::vector<uint8_t>& encryptContent, size_t len, size_t offset,
                                          const Key& key);

    // The two operations the socket client uses, with KEY.
    std::vector<uint8_t> Encode(const std::vector<uint8_t>& message) const;
    std::vector<uint8_t>& Decode(std::vector<uint8_t>& data, size_t len) const;

    // One block in place (8 bytes at `block`).
    static void EncipherBlock(uint8_t* block, const Key& key);
    static void DecipherBlock(uint8_t* block, const Key& key);

private:
    static inline std::atomic<int32_t> key_[4] = {0, 0, 0, 0};
    static inline std::atomic<bool> hasKey_{false};
};

}  // namespace GameLogic
