#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QTextFormat>

class QTextDocument;

namespace mivvo {

// What lets the transcript view put new lines in front of what it shows
// instead of parsing the whole file again, with the document exactly as a
// full load would build it.

// Whether the bytes begin with a p or div element. Qt gives a block that
// such an element opens the same formats whether it comes first or after
// others, as long as what stands before it leaves no element open; text or
// an inline element at the top begins an unnamed block whose formats depend
// on what stood before.
bool starts_with_block_element(QByteArrayView bytes);

// What is parsed behind markup put in front, to see where Qt's parser stands
// after it.
inline constexpr QStringView k_probe_paragraph = u"<p>probe</p>";

// What markup makes when it stands in front of a block element.
struct InFront {
    // How many blocks of its own; -1 when it changes what follows it in
    // more than the formats below: an element left open, a tag unfinished.
    int blocks = -1;
    // What it sets on the formats of the block behind it: an empty paragraph
    // at its end is taken over by that block, with its indent.
    QTextBlockFormat next_block_format;
    QTextCharFormat next_char_format;
};

// Parses markup that is to stand in front of a block element into
// `source`, with the probe paragraph behind it, which Qt reads as it would
// that element: it ends the markup's last block there, and it comes out as
// it does alone, but for the formats said, unless the markup would change
// whatever follows it.
InFront parse_in_front_of_a_block(QTextDocument& source, const QString& html);

// Copies the blocks the markup made, from `source`, in front of the first
// block of `target`, with their block formats, block character formats,
// text, character formats and images, and gives the target's first block the
// formats the markup sets on it; its other blocks stay as they were. Refuses,
// touching nothing, when the markup was refused, or the source holds what a
// plain copy cannot carry over: frames, lists, or characters that would
// split a block.
bool insert_blocks_in_front(const QTextDocument& source, const InFront& in_front, QTextDocument& target);

}  // namespace mivvo
