// Lua binding of GameLogic.ByteBuffer, whole to the scripts. Byte arrays cross as byte strings;
// integer writes keep the low bits of the number given (as the server's field widths do).
#include <optional>

#include "network/ByteBuffer.h"
#include "network/NetworkBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {
namespace {

// Copies the bytes into engine::Bytes, the type in which binary results go back to the script, as
// opposed to the plain string of ReadString.
engine::Bytes AsBytes(const std::vector<uint8_t>& bytes) { return engine::Bytes{std::string(bytes.begin(), bytes.end())}; }

// Narrows a script number to a field of type T. Going through int64_t first cuts the fraction
// toward zero and then keeps the low bits, where a direct cast from double to a small type is
// undefined when out of range: 300 becomes 44 as uint8_t, -1 becomes 255, and 70000 becomes 4464
// as int16_t.
template <class T>
T LowBits(double v) {
    return static_cast<T>(static_cast<int64_t>(v));
}

}  // namespace

// Numbers arrive as double, so the integer writers narrow them here. Results are widened: bytes
// and shorts to int32_t, floats and 64-bit integers to double, which holds every integer exactly
// only up to 2^53 in magnitude.
void RegisterByteBufferBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ByteBuffer>("ByteBuffer")
        .AddFactory([](std::optional<std::string> data) {
            // The argument decides the mode: none gives a writer, while a string, even an empty
            // one, gives a reader.
            if (!data) return std::make_shared<ByteBuffer>();
            return std::make_shared<ByteBuffer>(std::vector<uint8_t>(data->begin(), data->end()));
        })
        .AddMethod("Close", &ByteBuffer::Close)
        .AddMethod("Flush", &ByteBuffer::Flush)
        .AddMethod("ToBytes", [](ByteBuffer& b) { return AsBytes(b.ToBytes()); })
        .AddMethod("WriteByte", [](ByteBuffer& b, double v) { b.WriteByte(LowBits<uint8_t>(v)); })
        .AddMethod("WriteInt", [](ByteBuffer& b, double v) { b.WriteInt(LowBits<int32_t>(v)); })
        .AddMethod("WriteIntToByte", [](ByteBuffer& b, double v) { b.WriteIntToByte(LowBits<int32_t>(v)); })
        .AddMethod("WriteShort", [](ByteBuffer& b, double v) { b.WriteShort(LowBits<int16_t>(v)); })
        .AddMethod("WriteLong", [](ByteBuffer& b, double v) { b.WriteLong(static_cast<int64_t>(v)); })
        .AddMethod("WriteFloat", [](ByteBuffer& b, double v) { b.WriteFloat(static_cast<float>(v)); })
        .AddMethod("WriteDouble", &ByteBuffer::WriteDouble)
        .AddMethod("WriteString", [](ByteBuffer& b, const std::string& v) { b.WriteString(v); })
        .AddMethod("WriteBytes", [](ByteBuffer& b, const std::string& v) { b.WriteBytes(v); })
        .AddMethod("WriteBuffer", [](ByteBuffer& b, const std::string& v) { b.WriteBuffer(v); })
        .AddMethod("ReadByte", [](ByteBuffer& b) { return static_cast<int32_t>(b.ReadByte()); })
        .AddMethod("ReadInt", &ByteBuffer::ReadInt)
        .AddMethod("ReadIntToByte", &ByteBuffer::ReadIntToByte)
        .AddMethod("ReadShort", [](ByteBuffer& b) { return static_cast<int32_t>(b.ReadShort()); })
        .AddMethod("ReadLong", [](ByteBuffer& b) { return static_cast<double>(b.ReadLong()); })
        .AddMethod("ReadFloat", [](ByteBuffer& b) { return static_cast<double>(b.ReadFloat()); })
        .AddMethod("ReadDouble", &ByteBuffer::ReadDouble)
        .AddMethod("ReadString", &ByteBuffer::ReadString)
        .AddMethod("ReadBytes", [](ByteBuffer& b) { return engine::Bytes{b.ReadBytes()}; })
        .AddMethod("ReadBuffer", [](ByteBuffer& b) { return engine::Bytes{b.ReadBuffer()}; })
        .AddMethod("DataByte", [](ByteBuffer& b) { return engine::Bytes{b.DataByte()}; })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
