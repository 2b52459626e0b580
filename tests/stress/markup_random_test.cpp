// A million random lines, most of them near-misses of our own tags, through
// the markup restriction. Each result must hold only allowed markup, keep
// every allowed tag, read back as the line that came in (with what it left
// open closed at its end) and leave nothing open.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "tests/stress/markup_scanner.h"

namespace mivvo {
namespace {

constexpr int k_line_count = 1'000'000;
constexpr int k_most_pieces_per_line = 24;
// Fixed, so that a failure names a line that can be made again.
constexpr std::mt19937::result_type k_seed = 20240611;

// What lines are built from: markup characters, fragments of every allowed
// form and of their near-misses, digits, and GBK bytes that could be mistaken
// for face characters.
std::vector<std::string> pieces() {
    // clang-format off
    return {"<", ">", "&", "/", " ", "=", "<p>", "</p>", "<b>", "</b>", "<i>", "</i>", "<u>", "</u>",
            "</span>", "</font>", "<span style=font-size:", "pt;>", "<font face=", " color=rgb(",
            ",", ")>", "<img src=img/", ".gif />", "0", "1", "2", "7", "9", "27", "28", "01",
            "&lt;", "&amp;", "a", "Z", "_", "-", "'", "\"", "P", "<B>", "<div>", "\x81", "\xFE",
            "\x7F", "\x40", "\xA3\xAD", "\x80", gbk("宋体"), gbk("陌生人"), std::string(1, '\0')};
    // clang-format on
}

TEST(MarkupRandom, AMillionLinesHoldOnlyAllowedMarkupAndLoseNothing) {
    const auto parts = pieces();
    std::mt19937 random(k_seed);
    std::uniform_int_distribution<std::size_t> pick(0, parts.size() - 1);
    std::uniform_int_distribution<int> length(0, k_most_pieces_per_line);
    std::uniform_int_distribution<int> any_byte(0, 255);
    int failures = 0;
    for (int n = 0; n < k_line_count && failures < 5; ++n) {
        std::string line;
        for (int k = length(random); k > 0; --k) {
            // One piece in eight is a random byte, so nothing is left unbuilt.
            if (random() % 8 == 0)
                line.push_back(static_cast<char>(any_byte(random)));
            else
                line += parts[pick(random)];
        }
        const std::string fault = testing::restriction_fault(line, restrict_line_markup(line));
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << "line " << n << ": " << fault << "\n  in: " << line
                          << "\n out: " << restrict_line_markup(line);
        }
    }
}

}  // namespace
}  // namespace mivvo
