// libFuzzer target: ByteBuffer reads in an order chosen by the input over the rest of the
// input. Every read either returns a value or throws EndOfData; the position never passes
// the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "network/ByteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t opCount = std::min<size_t>(data[0], size - 1);
    const uint8_t* ops = data + 1;
    GameLogic::ByteBuffer reader(std::vector<uint8_t>(data + 1 + opCount, data + size));
    const size_t total = reader.Remaining();
    for (size_t i = 0; i < opCount; ++i) {
        try {
            switch (ops[i] % 11) {
                case 0: reader.ReadByte(); break;
                case 1: reader.ReadInt(); break;
                case 2: reader.ReadIntToByte(); break;
                case 3: reader.ReadShort(); break;
                case 4: reader.ReadLong(); break;
                case 5: reader.ReadFloat(); break;
                case 6: reader.ReadDouble(); break;
                case 7: reader.ReadString(); break;
                case 8: reader.ReadBytes(); break;
                case 9: reader.ReadBuffer(); break;
                default: reader.DataByte(); break;
            }
        } catch (const GameLogic::ByteBuffer::EndOfData&) {
        }
        if (reader.Position() > total) std::abort();
    }
    return 0;
}
