/*
 * Encodes and decodes Protobuf's low-level values over plain byte strings. The reader moves one
 * cursor forward through memory it does not own; the usual loop is Tag, then the read that matches
 * the wire type, or Skip, until AtEnd. A read that returns false may already have moved the
 * cursor, so the decode cannot carry on from there. The writer mirrors these reads by appending to
 * its own string, and ZigZag maps signed numbers to unsigned ones that stay short as varints.
 */
#pragma once
// Protobuf wire format primitives: a bounds-checked reader that fails instead of reading past
// its end, and an appending writer. Any thread; one object per thread.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lua {

enum PbWireType : uint32_t { PB_VARINT = 0, PB_FIXED64 = 1, PB_LEN = 2, PB_SGROUP = 3, PB_EGROUP = 4, PB_FIXED32 = 5 };

class PbReader {
public:
    explicit PbReader(std::string_view data)
        : begin_(reinterpret_cast<const uint8_t*>(data.data())), p_(begin_), end_(begin_ + data.size()) {}

    bool AtEnd() const { return p_ >= end_; }
    size_t Position() const { return static_cast<size_t>(p_ - begin_); }

    // Each byte carries seven bits, lowest group first, and a set top bit means more follow: AC 02
    // gives 0x2C + (2 << 7) = 300. `out` is written only on success.
    bool Varint(uint64_t& out) {
        uint64_t v = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (p_ >= end_) return false;
            uint8_t b = *p_++;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                out = v;
                return true;
            }
            if (shift == 63) return false;  // an eleventh byte would be needed
        }
        return false;
    }
    bool Fixed32(uint32_t& out) {
        if (end_ - p_ < 4) return false;
        out = static_cast<uint32_t>(p_[0]) | static_cast<uint32_t>(p_[1]) << 8 | static_cast<uint32_t>(p_[2]) << 16 |
              static_cast<uint32_t>(p_[3]) << 24;
        p_ += 4;
        return true;
    }
    bool Fixed64(uint64_t& out) {
        uint32_t lo, hi;
        // All eight bytes are checked first, so a short input cannot consume the low half alone.
        if (end_ - p_ < 8 || !Fixed32(lo) || !Fixed32(hi)) return false;
        out = static_cast<uint64_t>(hi) << 32 | lo;
        return true;
    }
    bool Bytes(std::string_view& out) {
        uint64_t len;
        // Comparing the length with the bytes left, in 64 bits, keeps a huge length from reaching
        // the pointer addition. The view points into the input and is valid only as long as that
        // is.
        if (!Varint(len) || len > static_cast<uint64_t>(end_ - p_)) return false;
        out = std::string_view(reinterpret_cast<const char*>(p_), static_cast<size_t>(len));
        p_ += len;
        return true;
    }
    bool Tag(uint32_t& field, uint32_t& wire) {
        uint64_t tag;
        if (!Varint(tag) || tag > 0xFFFFFFFFull) return false;
        field = static_cast<uint32_t>(tag >> 3);
        wire = static_cast<uint32_t>(tag & 7);
        return field != 0 && wire <= PB_FIXED32;
    }
    // Skips one value of the given wire type (groups up to a nesting limit).
    bool Skip(uint32_t wire, int depth = 0) {
        uint64_t v;
        uint32_t v32;
        std::string_view s;
        switch (wire) {
            case PB_VARINT: return Varint(v);
            case PB_FIXED64: return Fixed64(v);
            case PB_LEN: return Bytes(s);
            case PB_FIXED32: return Fixed32(v32);
            case PB_SGROUP: {
                if (depth > 64) return false;
                uint32_t field, inner;
                while (Tag(field, inner)) {
                    // A nested group is consumed by the recursive Skip, so an end tag seen here
                    // closes this group.
                    if (inner == PB_EGROUP) return true;
                    if (!Skip(inner, depth + 1)) return false;
                }
                return false;
            }
            default: return false;
        }
    }

private:
    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
};

class PbWriter {
public:
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    void Tag(uint32_t field, uint32_t wire) { Varint(static_cast<uint64_t>(field) << 3 | wire); }
    void Fixed32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>(v >> (8 * i)));
    }
    void Fixed64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>(v >> (8 * i)));
    }
    void Bytes(std::string_view s) {
        Varint(s.size());
        out_.append(s.data(), s.size());
    }
    const std::string& data() const { return out_; }
    std::string& data() { return out_; }

private:
    std::string out_;
};

// Small magnitudes get small codes: 0, -1, 1, -2 become 0, 1, 2, 3. The signed shift gives all
// ones for a negative number, which flips every bit of the doubled value.
inline uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
inline int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

}  // namespace lua
