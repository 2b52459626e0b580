#include "core/gbk_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <iterator>
#include <memory>
#include <stdexcept>

namespace mivvo {
namespace {

// ICU's own name for Windows code page 936; "GBK" is an alias of it.
constexpr const char* k_converter_name = "windows-936-2000";

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's default substitute depends on the converter's table (some tables give
// U+001A for a bad single byte); the program promises U+FFFD for every bad
// byte whatever the ICU build, so it says so itself.
void substitute_replacement_character(const void*, UConverterToUnicodeArgs* args, const char*, int32_t length,
                                      UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
    *error = U_ZERO_ERROR;
    static const UChar replacement = 0xFFFD;
    // One replacement per offending byte, so a stray lead byte before ASCII
    // keeps the ASCII.
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i)
        ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

Converter open_converter() {
    UErrorCode error = U_ZERO_ERROR;
    Converter c(ucnv_open(k_converter_name, &error));
    if (U_FAILURE(error) || !c) throw std::runtime_error("ICU has no converter for code page 936");
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(c.get(), substitute_replacement_character, nullptr, nullptr, nullptr, &error);
    error = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &error);
    return c;
}

// Opening a converter costs more than a short conversion; one per thread.
UConverter* gbk_converter() {
    thread_local Converter converter = open_converter();
    ucnv_reset(converter.get());
    return converter.get();
}

UConverter* utf8_converter() {
    thread_local Converter converter = [] {
        UErrorCode error = U_ZERO_ERROR;
        Converter c(ucnv_open("UTF-8", &error));
        if (U_FAILURE(error) || !c) throw std::runtime_error("ICU has no UTF-8 converter");
        error = U_ZERO_ERROR;
        ucnv_setSubstChars(c.get(), "?", 1, &error);
        return c;
    }();
    ucnv_reset(converter.get());
    return converter.get();
}

// Converts through UTF-16, keeping each converter's own substitution rules.
std::string convert(UConverter* to, UConverter* from, std::string_view in) {
    std::string out;
    if (in.empty()) return out;
    // One GBK byte can become U+FFFD (3 UTF-8 bytes); nothing grows more.
    out.resize(in.size() * 3 + 16);
    UChar pivot[1024];
    UChar* pivot_source = pivot;
    UChar* pivot_target = pivot;
    const char* source = in.data();
    const char* const source_limit = in.data() + in.size();
    char* target = out.data();
    bool first_call = true;
    for (;;) {
        UErrorCode error = U_ZERO_ERROR;
        ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, source_limit, pivot,
                       &pivot_source, &pivot_target, pivot + std::size(pivot),
                       /*reset=*/first_call, /*flush=*/true, &error);
        first_call = false;
        if (error != U_BUFFER_OVERFLOW_ERROR) break;
        const auto written = target - out.data();
        out.resize(out.size() * 2);
        target = out.data() + written;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) { return convert(utf8_converter(), gbk_converter(), gbk); }

std::string utf8_to_gbk(std::string_view utf8) { return convert(gbk_converter(), utf8_converter(), utf8); }

}  // namespace mivvo
