// Any bytes taken as GBK give well-formed UTF-8, and that UTF-8 goes back to
// GBK without trouble. The other way, whatever utf8_to_gbk writes (also from
// bytes that are not UTF-8) is GBK that decodes without a replacement
// character: the encoder substitutes, it never writes broken GBK.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/gbk_codec.h"
#include "fuzz/fuzz_check.h"
#include "tests/stress/utf8_validity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = mivvo::gbk_to_utf8(bytes);
    MIVVO_FUZZ_CHECK(!mivvo::testing::first_invalid_utf8(utf8), "decoded GBK is well-formed UTF-8");
    MIVVO_FUZZ_CHECK(bytes.empty() == utf8.empty(), "only the empty text decodes to nothing");
    (void)mivvo::utf8_to_gbk(utf8);

    const std::string gbk = mivvo::utf8_to_gbk(bytes);
    const std::string back = mivvo::gbk_to_utf8(gbk);
    MIVVO_FUZZ_CHECK(back.find(replacement) == std::string::npos, "encoded text is valid GBK");
    return 0;
}
