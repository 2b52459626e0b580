#pragma once

#include <QTextDocument>
#include <string>

namespace mivvo::testing {

// The first place where two documents differ as far as anyone looking at
// them could tell: the root frame, the frames, the blocks with their text,
// block formats and block character formats, the runs of text with their
// character formats, and each image with its placement and its picture.
// Runs are compared merged, so how the text happens to be cut into
// fragments does not count, nor which number an image's object has. ""
// when they are the same.
std::string document_difference(const QTextDocument& a, const QTextDocument& b);

}  // namespace mivvo::testing
