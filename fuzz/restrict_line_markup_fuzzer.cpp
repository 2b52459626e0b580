// Two properties of the markup restriction, each checked by code that is not
// the restriction's own:
//   - on any bytes, the result holds only allowed tags and the three entities,
//     keeps at most the bound of the line's tags, leaves no element open, and
//     reading it back gives the bytes that came in (up to the length bound)
//     followed by nothing but closing tags (nothing else lost);
//   - a line our own template builds, from the faces and sizes the toolbar
//     offers and a text of at most 255 bytes without markup characters,
//     passes unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/send_message.h"
#include "fuzz/fuzz_check.h"
#include "tests/stress/markup_scanner.h"
#include "tests/support/recording_view.h"

namespace {

void check_any_bytes(std::string_view line) {
    const std::string fault = mivvo::testing::restriction_fault(line, mivvo::restrict_line_markup(line));
    if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
    MIVVO_FUZZ_CHECK(fault.empty(),
                     "the restricted line holds only allowed markup, at most the bound of the line's tags, "
                     "reads as the line followed by closing tags alone, and leaves nothing open");
}

const std::array<std::string, 7>& offered_faces() {
    static const std::array<std::string, 7> faces{
        mivvo::gbk("新宋体"), mivvo::gbk("宋体－PUA"),   mivvo::gbk("宋体"), mivvo::gbk("楷体_GB2312"),
        mivvo::gbk("黑体"),   mivvo::gbk("仿宋_GB2312"), std::string()};
    return faces;
}

constexpr std::array<const char*, 14> k_offered_sizes{"8",  "9",  "10", "12", "14", "16", "18",
                                                      "20", "22", "24", "26", "28", "36", "48"};

void check_template_line(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    mivvo::FormatState format;
    format.size_text = input.PickValueInArray(k_offered_sizes);
    format.face_text = offered_faces()[input.ConsumeIntegralInRange<std::size_t>(0, 6)];
    // The colour picker gives 0x00BBGGRR; anything up to INT32_MAX writes digits alone.
    format.colour_text = mivvo::colour_to_rgb_text(input.ConsumeIntegralInRange<std::int32_t>(0, INT32_MAX));
    if (input.ConsumeBool()) format.bold_open = "<b>", format.bold_close = "</b>";
    if (input.ConsumeBool()) format.italic_open = "<i>", format.italic_close = "</i>";
    if (input.ConsumeBool()) format.underline_open = "<u>", format.underline_close = "</u>";

    std::string text = input.ConsumeRemainingBytesAsString();
    std::erase_if(text, [](char c) { return c == '<' || c == '>' || c == '&'; });
    if (text.size() > mivvo::k_input_limit_bytes) text.resize(mivvo::k_input_limit_bytes);
    static mivvo::testing::RecordingView view = [] {
        mivvo::testing::RecordingView v;
        v.emoticon_captions = mivvo::testing::RecordingView::standard_captions();
        return v;
    }();
    view.calls.clear();
    const std::string line = mivvo::build_chat_line(format, mivvo::convert_emoticon_codes(text, view));
    MIVVO_FUZZ_CHECK(mivvo::restrict_line_markup(line) == line, "a template line passes unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_any_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    check_template_line(data, size);
    return 0;
}
