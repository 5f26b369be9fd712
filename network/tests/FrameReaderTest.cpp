/*
 * Checks how a byte stream is cut into decrypted payloads and how their headers are parsed.
 * GameServer builds the payloads and encrypts them into frames, FrameReader hands each finished
 * payload to a callback, and NetMsg::Parse reads the header. The key is static state in TEA, so it
 * must be set before a frame is read and match the one the frame was made with.
 */
#include "network/FrameReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "network/NetMsg.h"
#include "tools/gameserver/GameServer.h"

namespace {

using GameLogic::FrameReader;
using GameLogic::TEA;
using marlin_tools::GameServer;
using Bytes = std::vector<uint8_t>;

const TEA::Key KEY = {11, 22, 33, 44};

class FrameReaderTest : public ::testing::Test {
protected:
    void SetUp() override { TEA::SetKey(KEY); }
    void TearDown() override { TEA::ClearKey(); }

    // Feeds the half-open range from `from` up to `to` into the shared reader, so consecutive
    // calls act like consecutive socket reads and payloads collect in order.
    void Feed(const Bytes& bytes, size_t from, size_t to) {
        reader.Append(bytes.data() + from, to - from, [this](Bytes payload) { payloads.push_back(std::move(payload)); });
    }

    FrameReader reader;
    std::vector<Bytes> payloads;
};

TEST_F(FrameReaderTest, AFrameSplitAtEveryByteBoundaryIsTakenOnlyWhenComplete) {
    const Bytes payload = GameServer::ReplyPayload(2001, 7, 1, "hello world");
    const Bytes frame = GameServer::ServerFrame(payload, KEY);
    // Cuts run from 1 to size - 1, so neither part is empty, and the length field itself is split
    // too.
    for (size_t cut = 1; cut < frame.size(); ++cut) {
        FrameReader fresh;
        std::vector<Bytes> got;
        auto keep = [&](Bytes p) { got.push_back(std::move(p)); };
        fresh.Append(frame.data(), cut, keep);
        EXPECT_TRUE(got.empty()) << "cut at " << cut;
        fresh.Append(frame.data() + cut, frame.size() - cut, keep);
        ASSERT_EQ(got.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(got[0], payload);
        EXPECT_EQ(fresh.Buffered(), 0u);
    }
}

TEST_F(FrameReaderTest, ManyFramesInOneReadComeOutInOrder) {
    Bytes stream;
    std::vector<Bytes> sent;
    for (int i = 0; i < 50; ++i) {
        // Each text is one character longer than the last, so a wrongly consumed length would
        // shift every frame behind it.
        sent.push_back(GameServer::ReplyPayload(3000 + i, i, 1, std::string(static_cast<size_t>(i), 'x')));
        const Bytes frame = GameServer::ServerFrame(sent.back(), KEY);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    Feed(stream, 0, stream.size());
    EXPECT_EQ(payloads, sent);
}

// TEA works on blocks of eight bytes, so the length field says 5 while 8 bytes follow; the reader
// must consume 8 and deliver 5.
TEST_F(FrameReaderTest, LengthFiveCarriesEightBytesOfCiphertext) {
    const Bytes frame = GameServer::ServerFrame({1, 2, 3, 4, 5}, KEY);
    ASSERT_EQ(frame.size(), 4u + 8u);
    Feed(frame, 0, frame.size());
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0], (Bytes{1, 2, 3, 4, 5}));
}

TEST_F(FrameReaderTest, AZeroLengthFrameWaitsForThreeMoreBytesAndItsEmptyPayloadFailsToParse) {
    Bytes stream = {0, 0, 0, 0};
    Feed(stream, 0, 4);
    EXPECT_TRUE(payloads.empty());
    const Bytes next = GameServer::ServerFrame(GameServer::ReplyPayload(1001, 0, 0, ""), KEY);
    // 4 + 3 = 7 buffered bytes are what releases the empty frame, though its own length field was
    // complete at 4.
    Feed(next, 0, 3);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_TRUE(payloads[0].empty());
    EXPECT_THROW(GameLogic::NetMsg::Parse(payloads[0]), GameLogic::ByteBuffer::EndOfData);
}

TEST_F(FrameReaderTest, LengthsNoServerCanSendEndTheStream) {
    // As big-endian numbers these are 2147483647, -2 when signed, and 16777217. The three bytes
    // behind each bring the input to the seven at which the reader acts.
    for (const Bytes& header : {Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0},
                                Bytes{0x01, 0x00, 0x00, 0x01, 0, 0, 0}}) {
        FrameReader fresh;
        EXPECT_THROW(fresh.Append(header.data(), header.size(), [](Bytes) {}), FrameReader::FrameError);
    }
    // The largest accepted length is still buffered, not refused.
    Bytes largest(7, 0);
    // Fills the first four of seven bytes, so the length really is examined and the absence of an
    // exception means something.
    TEA::intToByte(largest, 0, FrameReader::MAX_FRAME_LENGTH);
    FrameReader fresh;
    EXPECT_NO_THROW(fresh.Append(largest.data(), largest.size(), [](Bytes) {}));
}

TEST_F(FrameReaderTest, OnlyThePartialFrameStaysBuffered) {
    const Bytes first = GameServer::ServerFrame(GameServer::ReplyPayload(5, 1, 1, "abc"), KEY);
    const Bytes second = GameServer::ServerFrame(GameServer::ReplyPayload(6, 2, 1, "defgh"), KEY);
    Bytes stream = first;
    // Nine bytes are the four of the length and five of ciphertext, less than one block; Buffered
    // counts the length field too.
    stream.insert(stream.end(), second.begin(), second.begin() + 9);
    Feed(stream, 0, stream.size());
    EXPECT_EQ(payloads.size(), 1u);
    EXPECT_EQ(reader.Buffered(), 9u);
}

TEST(NetMsgTest, HeaderFieldsAreReadAndTheBufferIsLeftAtTheBody) {
    auto reply = GameLogic::NetMsg::Parse(GameServer::ReplyPayload(2001, 42, 1, "\x05"));
    EXPECT_EQ(reply.msgId, 2001);
    EXPECT_EQ(reply.sid, 42);
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.msg->ReadByte(), 5);
    // Same sid and result arguments as above, but for 1001 both fields stay 0 and the next read is
    // already the body.
    auto heartbeat = GameLogic::NetMsg::Parse(GameServer::ReplyPayload(1001, 42, 1, "\x06"));
    EXPECT_EQ(heartbeat.sid, 0);
    EXPECT_EQ(heartbeat.result, 0);
    EXPECT_EQ(heartbeat.msg->ReadByte(), 6) << "the body starts at byte 12 for a heartbeat reply";
}

}  // namespace
