#pragma once

#include <QByteArrayView>
#include <QStringView>

class QTextDocument;

namespace mivvo {

// What lets the transcript view put new lines in front of what it shows
// instead of parsing the whole file again, with the document exactly as a
// full load would build it.

// Whether the markup is one or more paragraphs side by side, "<p ...>" to
// "</p>" with nothing between them, each holding some text or an image and
// otherwise only the inline elements span, font, b, i and u, properly
// nested; attribute values quoted, if at all, right after their '='. Such
// markup leaves Qt's parser exactly where it started: whatever follows it is
// parsed as if it stood alone. Anything else, however harmless, is refused.
bool is_whole_paragraphs(QStringView html);

// Whether the bytes begin with a p or div element. Qt gives a block that
// such an element opens the same formats whether it comes first or after
// others; text or an inline element at the top begins an unnamed block whose
// formats depend on what stood before.
bool starts_with_block_element(QByteArrayView bytes);

// Copies every block of `source` in front of the first block of `target`,
// with its block format, block character format, text, character formats
// and images, and leaves the target's own blocks as they were. Refuses,
// touching nothing, when the source holds what a plain copy cannot carry
// over: frames, lists, or characters that would split a block.
bool insert_paragraphs_in_front(const QTextDocument& source, QTextDocument& target);

}  // namespace mivvo
