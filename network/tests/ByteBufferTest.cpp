/*
 * Pins down the byte layout of ByteBuffer and its failure rules. A default-constructed buffer
 * writes and one built from bytes reads; the tests compare ToBytes with literal bytes, then feed
 * written bytes to a reader. Byte order differs by method, so both sides of the protocol depend on
 * these tables. Input that runs short gives EndOfData, while wrong calls give UsageError.
 */
#include "network/ByteBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using GameLogic::ByteBuffer;
using Bytes = std::vector<uint8_t>;

struct WriteCase {
    const char* name;
    std::function<void(ByteBuffer&)> write;
    Bytes expected;
};

TEST(ByteBufferTest, EveryWriteLaysOutItsBytesInItsOwnOrder) {
    // WriteInt and WriteIntToByte carry the same type in opposite orders: 1 becomes 01 00 00 00 in
    // the first and 00 00 00 01 in the second. Strings holding a zero byte are given an explicit
    // length, because a plain literal would end at the zero.
    const std::vector<WriteCase> cases = {
        {"WriteByte", [](ByteBuffer& b) { b.WriteByte(0xAB); }, {0xAB}},
        {"WriteInt little-endian", [](ByteBuffer& b) { b.WriteInt(1); }, {0x01, 0x00, 0x00, 0x00}},
        {"WriteInt negative", [](ByteBuffer& b) { b.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"WriteIntToByte big-endian", [](ByteBuffer& b) { b.WriteIntToByte(1); }, {0x00, 0x00, 0x00, 0x01}},
        {"WriteIntToByte wide", [](ByteBuffer& b) { b.WriteIntToByte(0x12345678); }, {0x12, 0x34, 0x56, 0x78}},
        {"WriteShort little-endian", [](ByteBuffer& b) { b.WriteShort(0x0102); }, {0x02, 0x01}},
        {"WriteLong little-endian", [](ByteBuffer& b) { b.WriteLong(0x0102030405060708LL); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"WriteFloat big-endian", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, {0x3F, 0x80, 0x00, 0x00}},
        {"WriteDouble big-endian", [](ByteBuffer& b) { b.WriteDouble(1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"WriteString empty", [](ByteBuffer& b) { b.WriteString(""); }, {0x00, 0x00}},
        {"WriteString two-byte character", [](ByteBuffer& b) { b.WriteString("\xC3\xA9"); }, {0x02, 0x00, 0xC3, 0xA9}},
        {"WriteBytes count first", [](ByteBuffer& b) { b.WriteBytes(std::string("\x01\x02\x03", 3)); },
         {0x03, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03}},
        {"WriteBuffer bytes only", [](ByteBuffer& b) { b.WriteBuffer(std::string("\x00\x09", 2)); }, {0x00, 0x09}},
    };
    for (const auto& c : cases) {
        // A new buffer for each case keeps earlier writes out of the comparison.
        ByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.ToBytes(), c.expected) << c.name;
    }
}

// The stream holds no type tags, so the reads must follow the order of the writes exactly.
TEST(ByteBufferTest, ReadsGiveBackWhatTheWritesPut) {
    ByteBuffer writer;
    writer.WriteByte(200);
    writer.WriteInt(-123456);
    writer.WriteIntToByte(987654);
    writer.WriteShort(-3);
    // Outside the 32-bit range, so a value cut to four bytes would not survive.
    writer.WriteLong(-9000000000LL);
    writer.WriteFloat(-2.5f);
    writer.WriteDouble(3.141592653589793);
    writer.WriteString("héllo");
    writer.WriteBytes(std::string("\x00\xFF", 2));
    writer.WriteBytes("abc");
    writer.WriteBuffer("tail");

    ByteBuffer reader(writer.ToBytes());
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_EQ(reader.ReadInt(), -123456);
    EXPECT_EQ(reader.ReadIntToByte(), 987654);
    EXPECT_EQ(reader.ReadShort(), -3);
    EXPECT_EQ(reader.ReadLong(), -9000000000LL);
    EXPECT_EQ(reader.ReadFloat(), -2.5f);
    EXPECT_EQ(reader.ReadDouble(), 3.141592653589793);
    EXPECT_EQ(reader.ReadString(), "héllo");
    EXPECT_EQ(reader.ReadBytes(), std::string("\x00\xFF", 2));
    // ReadBuffer expects a count in front, so it pairs with WriteBytes; WriteBuffer puts none.
    EXPECT_EQ(reader.ReadBuffer(), "abc");
    // DataByte takes whatever is left, which is why the uncounted tail has to come last.
    EXPECT_EQ(reader.DataByte(), "tail");
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteBufferTest, ReadingPastTheEndIsAnEndOfDataFailure) {
    const std::vector<std::pair<const char*, std::function<void(ByteBuffer&)>>> reads = {
        {"ReadInt", [](ByteBuffer& b) { b.ReadInt(); }},
        {"ReadLong", [](ByteBuffer& b) { b.ReadLong(); }},
        {"ReadDouble", [](ByteBuffer& b) { b.ReadDouble(); }},
        {"ReadString longer than the data", [](ByteBuffer& b) { b.ReadString(); }},
        {"ReadBytes longer than the data", [](ByteBuffer& b) { b.ReadBytes(); }},
    };
    for (const auto& [name, read] : reads) {
        // ReadString sees the two-byte count 5 with one byte left. ReadBytes needs a four-byte
        // count, so three bytes fail before any count is known.
        ByteBuffer reader(Bytes{0x05, 0x00, 0x00});  // a count of 5 with too few bytes behind
        EXPECT_THROW(read(reader), ByteBuffer::EndOfData) << name;
    }
    // A complete count, -1 as a signed int, must end in EndOfData and not be used as a size.
    ByteBuffer negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(negative.ReadBytes(), ByteBuffer::EndOfData);
    ByteBuffer empty(Bytes{});
    EXPECT_EQ(empty.DataByte(), "");
    EXPECT_THROW(empty.ReadByte(), ByteBuffer::EndOfData);
}

TEST(ByteBufferTest, WrongModeAndUseAfterCloseAreUsageErrors) {
    ByteBuffer writer;
    EXPECT_THROW(writer.ReadInt(), ByteBuffer::UsageError);
    ByteBuffer reader(Bytes{1, 2, 3, 4});
    EXPECT_THROW(reader.WriteInt(1), ByteBuffer::UsageError);
    EXPECT_EQ(reader.ToBytes(), (Bytes{1, 2, 3, 4}));  // the whole stream, regardless of position
    reader.Close();
    EXPECT_TRUE(reader.IsClosed());
    EXPECT_THROW(reader.ReadByte(), ByteBuffer::UsageError);
    EXPECT_THROW(reader.ToBytes(), ByteBuffer::UsageError);
}

TEST(ByteBufferTest, AStringTooLongForItsCountIsRefusedInsteadOfCorruptingTheBuffer) {
    ByteBuffer writer;
    // 65535 is the largest value a two-byte count holds; 65536 would wrap to 0 and leave its text
    // to be read as later fields.
    writer.WriteString(std::string(65535, 'a'));
    EXPECT_EQ(writer.ToBytes().size(), 2u + 65535u);
    EXPECT_THROW(writer.WriteString(std::string(65536, 'a')), ByteBuffer::UsageError);
    EXPECT_EQ(writer.ToBytes().size(), 2u + 65535u) << "nothing of the refused string was written";
}

}  // namespace
