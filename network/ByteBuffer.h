#pragma once
// The binary message builder and reader shared by the socket client and the scripts: a buffer
// is either a writer (appending at the end) or a reader over a received payload (from its
// current position), fixed at construction. The byte orders are mixed on purpose, as the game
// server expects: WriteInt/WriteShort/WriteLong and the string and byte-array counts are
// little-endian; WriteIntToByte, floats and doubles are big-endian.
// Failures throw (the bindings turn them into script errors; the socket client catches them):
// EndOfData when a read runs past the end, UsageError for a write on a reader, a read on a
// writer, any use after Close, or a string or byte array too long for its count.
// One thread at a time: received buffers are built on the network thread and handed over.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"

namespace GameLogic {

class ByteBuffer {
public:
    struct EndOfData : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct UsageError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Write mode, empty.
    ByteBuffer();
    // Read mode over `data`, taken over without a copy.
    explicit ByteBuffer(std::vector<uint8_t> data);

    bool IsReader() const { return mode_ == Mode::Reader; }
    bool IsClosed() const { return mode_ == Mode::Closed; }
    // Unusable afterwards.
    void Close();
    void Flush();
    // A copy of the whole content, from the first byte regardless of the position.
    std::vector<uint8_t> ToBytes() const;
    // The read position and the bytes left to read (readers).
    size_t Position() const { return position_; }
    size_t Remaining() const { return stream_.size() - position_; }

    void WriteByte(uint8_t v);
    void WriteInt(int32_t v);
    void WriteIntToByte(int32_t v);
    void WriteShort(int16_t v);
    void WriteLong(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // 16-bit little-endian count of the UTF-8 bytes, then the bytes; over 65535 bytes is a
    // UsageError (the count could not say it).
    void WriteString(std::string_view v);
    // 32-bit little-endian count, then the bytes.
    void WriteBytes(std::string_view v);
    // The bytes only, no count.
    void WriteBuffer(std::string_view v);
    void WriteRaw(const uint8_t* data, size_t size);

    uint8_t ReadByte();
    int32_t ReadInt();
    int32_t ReadIntToByte();
    int16_t ReadShort();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();
    std::string ReadBytes();
    std::string ReadBuffer() { return ReadBytes(); }
    // Every byte from the position to the end.
    std::string DataByte();

    // Byte arrays cross as byte strings; integer writes keep the low bits of the number given
    // (as the server's field widths do). Lambdas, not wrappers: these are the message hot path.
    static void Describe(auto& d) {
        using B = ByteBuffer;
        d.Class("GameLogic.ByteBuffer", "A binary message writer, or a reader over a received payload");
        d.Factory("a writer, or with a byte string a reader over it", [](std::optional<std::string> data) {
            if (!data) return std::make_shared<B>();
            return std::make_shared<B>(std::vector<uint8_t>(data->begin(), data->end()));
        });
        d.Method("Close", "makes the buffer unusable", &B::Close);
        d.Method("Flush", "flushes the writer", &B::Flush);
        d.Method("ToBytes", "a copy of the whole content, from the first byte",
                 [](B& b) { const auto bytes = b.ToBytes(); return engine::Bytes{std::string(bytes.begin(), bytes.end())}; });
        d.Method("WriteByte", "appends 1 byte", [](B& b, double v) { b.WriteByte(static_cast<uint8_t>(static_cast<int64_t>(v))); });
        d.Method("WriteInt", "appends 4 bytes, little-endian",
                 [](B& b, double v) { b.WriteInt(static_cast<int32_t>(static_cast<int64_t>(v))); });
        d.Method("WriteIntToByte", "appends 4 bytes, big-endian",
                 [](B& b, double v) { b.WriteIntToByte(static_cast<int32_t>(static_cast<int64_t>(v))); });
        d.Method("WriteShort", "appends 2 bytes, little-endian",
                 [](B& b, double v) { b.WriteShort(static_cast<int16_t>(static_cast<int64_t>(v))); });
        d.Method("WriteLong", "appends 8 bytes, little-endian", [](B& b, double v) { b.WriteLong(static_cast<int64_t>(v)); });
        d.Method("WriteFloat", "appends a single float, big-endian", [](B& b, double v) { b.WriteFloat(static_cast<float>(v)); });
        d.Method("WriteDouble", "appends a double, big-endian", &B::WriteDouble);
        d.Method("WriteString", "appends a 16-bit little-endian byte count, then the UTF-8 bytes",
                 [](B& b, const std::string& v) { b.WriteString(v); });
        d.Method("WriteBytes", "appends a 32-bit little-endian count, then the bytes",
                 [](B& b, const std::string& v) { b.WriteBytes(v); });
        d.Method("WriteBuffer", "appends the bytes only, no count", [](B& b, const std::string& v) { b.WriteBuffer(v); });
        d.Method("ReadByte", "reads 1 byte", [](B& b) { return static_cast<int32_t>(b.ReadByte()); });
        d.Method("ReadInt", "reads 4 bytes, little-endian", &B::ReadInt);
        d.Method("ReadIntToByte", "reads 4 bytes, big-endian", &B::ReadIntToByte);
        d.Method("ReadShort", "reads 2 bytes, little-endian", [](B& b) { return static_cast<int32_t>(b.ReadShort()); });
        d.Method("ReadLong", "reads 8 bytes, little-endian", [](B& b) { return static_cast<double>(b.ReadLong()); });
        d.Method("ReadFloat", "reads a single float, big-endian", [](B& b) { return static_cast<double>(b.ReadFloat()); });
        d.Method("ReadDouble", "reads a double, big-endian", &B::ReadDouble);
        d.Method("ReadString", "reads a 16-bit little-endian count, then that many UTF-8 bytes", &B::ReadString);
        d.Method("ReadBytes", "reads a 32-bit little-endian count, then that many bytes",
                 [](B& b) { return engine::Bytes{b.ReadBytes()}; });
        d.Method("ReadBuffer", "as ReadBytes, as a byte string", [](B& b) { return engine::Bytes{b.ReadBuffer()}; });
        d.Method("DataByte", "every byte from the read position to the end", [](B& b) { return engine::Bytes{b.DataByte()}; });
    }

private:
    enum class Mode { Writer, Reader, Closed };
    void RequireWriter(const char* operation) const;
    const uint8_t* Take(size_t count, const char* operation);
    void AppendLittleEndian(uint64_t v, int bytes);
    void AppendBigEndian(uint64_t v, int bytes);
    uint64_t TakeLittleEndian(int bytes, const char* operation);
    uint64_t TakeBigEndian(int bytes, const char* operation);

    std::vector<uint8_t> stream_;
    size_t position_ = 0;
    Mode mode_;
};

}  // namespace GameLogic
