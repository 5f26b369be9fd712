/*
 * Builds and reads binary messages over one byte vector whose mode decides which half of the
 * methods may be used. Writers check the mode and then append; readers go through Take, which
 * checks mode and length and moves the position. Close is final, since no method here leaves the
 * closed mode.
 */
#include "network/ByteBuffer.h"

#include <bit>
#include <limits>

namespace GameLogic {

ByteBuffer::ByteBuffer() : mode_(Mode::Writer) {}

ByteBuffer::ByteBuffer(std::vector<uint8_t> data) : stream_(std::move(data)), mode_(Mode::Reader) {}

void ByteBuffer::Close() {
    stream_.clear();
    stream_.shrink_to_fit();
    position_ = 0;
    mode_ = Mode::Closed;
}

void ByteBuffer::Flush() {
    if (mode_ == Mode::Closed) throw UsageError("ByteBuffer.Flush on a closed buffer");
}

std::vector<uint8_t> ByteBuffer::ToBytes() const {
    if (mode_ == Mode::Closed) throw UsageError("ByteBuffer.ToBytes on a closed buffer");
    return stream_;
}

void ByteBuffer::RequireWriter(const char* operation) const {
    if (mode_ == Mode::Writer) return;
    throw UsageError(std::string("ByteBuffer.") + operation +
                     (mode_ == Mode::Closed ? " on a closed buffer" : " on a read-mode buffer"));
}

// Lowest byte first: 0x01020304 in 4 bytes is appended as 04 03 02 01. Bytes of v above the
// requested width are dropped.
void ByteBuffer::AppendLittleEndian(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) stream_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteBuffer::AppendBigEndian(uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) stream_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteBuffer::WriteByte(uint8_t v) {
    RequireWriter("WriteByte");
    stream_.push_back(v);
}

void ByteBuffer::WriteInt(int32_t v) {
    RequireWriter("WriteInt");
    // The cast to unsigned keeps the bit pattern, so -1 is written as FF FF FF FF.
    AppendLittleEndian(static_cast<uint32_t>(v), 4);
}

void ByteBuffer::WriteIntToByte(int32_t v) {
    RequireWriter("WriteIntToByte");
    AppendBigEndian(static_cast<uint32_t>(v), 4);
}

void ByteBuffer::WriteShort(int16_t v) {
    RequireWriter("WriteShort");
    AppendLittleEndian(static_cast<uint16_t>(v), 2);
}

void ByteBuffer::WriteLong(int64_t v) {
    RequireWriter("WriteLong");
    AppendLittleEndian(static_cast<uint64_t>(v), 8);
}

void ByteBuffer::WriteFloat(float v) {
    RequireWriter("WriteFloat");
    // bit_cast takes the IEEE 754 bits unchanged: 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
    AppendBigEndian(std::bit_cast<uint32_t>(v), 4);
}

void ByteBuffer::WriteDouble(double v) {
    RequireWriter("WriteDouble");
    AppendBigEndian(std::bit_cast<uint64_t>(v), 8);
}

void ByteBuffer::WriteString(std::string_view v) {
    RequireWriter("WriteString");
    // Checked before anything is appended, so a refused string leaves the buffer unchanged.
    if (v.size() > std::numeric_limits<uint16_t>::max())
        throw UsageError("ByteBuffer.WriteString: " + std::to_string(v.size()) +
                         " UTF-8 bytes do not fit the 16-bit count (at most 65535)");
    AppendLittleEndian(v.size(), 2);
    stream_.insert(stream_.end(), v.begin(), v.end());
}

void ByteBuffer::WriteBytes(std::string_view v) {
    RequireWriter("WriteBytes");
    if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw UsageError("ByteBuffer.WriteBytes: too many bytes for the 32-bit count");
    AppendLittleEndian(v.size(), 4);
    stream_.insert(stream_.end(), v.begin(), v.end());
}

void ByteBuffer::WriteBuffer(std::string_view v) {
    RequireWriter("WriteBuffer");
    stream_.insert(stream_.end(), v.begin(), v.end());
}

void ByteBuffer::WriteRaw(const uint8_t* data, size_t size) {
    RequireWriter("WriteBuffer");
    stream_.insert(stream_.end(), data, data + size);
}

// Both checks come before the position moves, so a failed Take consumes nothing. The pointer
// refers into stream_ and holds until the buffer is closed or destroyed, so callers copy from it
// at once.
const uint8_t* ByteBuffer::Take(size_t count, const char* operation) {
    if (mode_ != Mode::Reader)
        throw UsageError(std::string("ByteBuffer.") + operation +
                         (mode_ == Mode::Closed ? " on a closed buffer" : " on a write-mode buffer"));
    if (count > Remaining())
        throw EndOfData(std::string("ByteBuffer.") + operation + ": end of data (" + std::to_string(count) +
                        " bytes wanted, " + std::to_string(Remaining()) + " left)");
    const uint8_t* at = stream_.data() + position_;
    position_ += count;
    return at;
}

uint64_t ByteBuffer::TakeLittleEndian(int bytes, const char* operation) {
    const uint8_t* p = Take(static_cast<size_t>(bytes), operation);
    uint64_t v = 0;
    // Starts at the last byte, the most significant one: 04 03 02 01 becomes 0x01020304.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

uint64_t ByteBuffer::TakeBigEndian(int bytes, const char* operation) {
    const uint8_t* p = Take(static_cast<size_t>(bytes), operation);
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

uint8_t ByteBuffer::ReadByte() { return *Take(1, "ReadByte"); }

int32_t ByteBuffer::ReadInt() { return static_cast<int32_t>(TakeLittleEndian(4, "ReadInt")); }

int32_t ByteBuffer::ReadIntToByte() { return static_cast<int32_t>(TakeBigEndian(4, "ReadIntToByte")); }

// The 16 bits are narrowed to a signed type, so FF FF reads as -1.
int16_t ByteBuffer::ReadShort() { return static_cast<int16_t>(TakeLittleEndian(2, "ReadShort")); }

int64_t ByteBuffer::ReadLong() { return static_cast<int64_t>(TakeLittleEndian(8, "ReadLong")); }

float ByteBuffer::ReadFloat() {
    return std::bit_cast<float>(static_cast<uint32_t>(TakeBigEndian(4, "ReadFloat")));
}

double ByteBuffer::ReadDouble() { return std::bit_cast<double>(TakeBigEndian(8, "ReadDouble")); }

std::string ByteBuffer::ReadString() {
    const auto count = static_cast<size_t>(TakeLittleEndian(2, "ReadString"));
    // If the text is cut short this throws after the count was consumed, so the position is left
    // behind the count, not at the start of the string.
    const uint8_t* p = Take(count, "ReadString");
    return std::string(reinterpret_cast<const char*>(p), count);
}

std::string ByteBuffer::ReadBytes() {
    const auto count = static_cast<int32_t>(TakeLittleEndian(4, "ReadBytes"));
    // Cast to size_t, a negative count would become an enormous length, so it is refused first
    // with a clear message.
    if (count < 0) throw EndOfData("ByteBuffer.ReadBytes: negative count " + std::to_string(count));
    const uint8_t* p = Take(static_cast<size_t>(count), "ReadBytes");
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(count));
}

std::string ByteBuffer::DataByte() {
    // Remaining is asked only in read mode; otherwise 0 is passed and Take throws the UsageError
    // on the mode before looking at the count.
    const size_t count = mode_ == Mode::Reader ? Remaining() : 0;
    const uint8_t* p = Take(count, "DataByte");
    return std::string(reinterpret_cast<const char*>(p), count);
}

}  // namespace GameLogic
