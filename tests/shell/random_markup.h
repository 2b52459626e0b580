/*
 * Builds random lines of chat markup for tests. markup_pieces holds a fixed pool of tags and text,
 * and random_line draws from any pool with a Mersenne Twister the caller owns. Because the caller
 * owns the generator, a fixed seed gives the same lines on every run.
 */
#pragma once

#include <random>
#include <string>
#include <vector>

namespace mivvo::testing {

// What random lines are made of: every kind of tag a received line may keep,
// both ways, and text.
inline const std::vector<std::string>& markup_pieces() {
    // Built once on the first call and returned by reference. Opening and closing tags are drawn
    // independently, so lines may nest or close tags in any order. "t" and " " supply the text
    // between tags.
    static const std::vector<std::string> pieces = {"<p>",
                                                    "</p>",
                                                    "<b>",
                                                    "</b>",
                                                    "<i>",
                                                    "</i>",
                                                    "<u>",
                                                    "</u>",
                                                    "<span style=font-size:30pt;>",
                                                    "</span>",
                                                    "<font face=x>",
                                                    "<font face=y color=rgb(0,128,0)>",
                                                    "</font>",
                                                    "<img src=img/1.gif />",
                                                    "t",
                                                    " "};
    return pieces;
}

// A line of `least` to `most` pieces picked at random.
inline std::string random_line(std::mt19937& random, const std::vector<std::string>& pieces, int least,
                               int most) {
    // Both bounds of uniform_int_distribution are inclusive, so size - 1 is the last index.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string line;
    // The piece count is drawn once, and least must not exceed most. With least 2 and most 4 a
    // line has 2, 3 or 4 pieces, and least 0 can give an empty line.
    for (int k = std::uniform_int_distribution<int>(least, most)(random); k > 0; --k)
        line += pieces[pick(random)];
    return line;
}

}  // namespace mivvo::testing
