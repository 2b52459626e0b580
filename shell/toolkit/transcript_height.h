#pragma once

#include <QTextBlock>

class QTextDocument;

namespace mivvo {

// Qt lays out a document without pages as one page 2^23 pixels tall, and
// its layout never finishes a document taller than that. Measured with the
// transcript view: 8 388 008 pixels of text laid out in 54 ms, 8 391 608 not
// in minutes. The view lays out half that at most, the newest blocks
// that fit; the older ones leave the view, never the file. In the window that
// is some hundred thousand typical lines, or five thousand of the longest
// lines at 48 points.
inline constexpr qreal k_max_laid_out_height = 4'194'304;

// Qt lays out a block whole, so a block is cut to this many characters
// before anything of it is laid out: one character to a row at the largest
// size a line keeps, 48 points, is under 2 million pixels. Our lines are
// each a paragraph of a few hundred characters; only lines that are none run
// together into one block.
inline constexpr int k_max_block_length = 20'000;

// Cuts every block to k_max_block_length characters, dropping the end of
// it: what stands in front of a transcript is the newest.
void shorten_long_blocks(QTextDocument& document);

// Removes, with everything after it, the first block from `from` on whose
// bottom lies below k_max_laid_out_height. The first block of the document
// always stays. Lays out the document only as far as it looks.
void drop_blocks_below_the_bound(QTextDocument& document, QTextBlock from);

}  // namespace mivvo
