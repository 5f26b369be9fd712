// libFuzzer target: any text given to MiniJSON decodes or fails cleanly, and whatever decodes
// encodes to a text that decodes again; for well-formed UTF-8 input to the same value, with the
// same encoding (other bytes become U+FFFD when encoded, so only the decode is checked there).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/MiniJSON.h"
#include "platform/engine/Debug.h"

namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t MIN[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < MIN[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

[[noreturn]] void Fail(const char* what, const std::string& encoded) {
    std::fprintf(stderr, "%s; encoded: %s\n", what, encoded.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Value first = MiniJSON::jsonDecode(text);
    if (!MiniJSON::lastDecodeSuccessful()) {
        MiniJSON::getLastErrorSnippet();
        return 0;
    }
    auto encoded = MiniJSON::jsonEncode(first);
    if (!encoded) return 0;  // non-finite numbers have no JSON text
    engine::Value second = MiniJSON::jsonDecode(*encoded);
    if (!MiniJSON::lastDecodeSuccessful()) Fail("the encoding does not decode", *encoded);
    if (!IsUtf8(text)) return 0;  // replaced bytes may even merge two keys into one
    if (!(second == first)) Fail("round trip changed the value", *encoded);
    auto again = MiniJSON::jsonEncode(second);
    if (!again || *again != *encoded) Fail("the encoding is not stable", *encoded);
    return 0;
}
