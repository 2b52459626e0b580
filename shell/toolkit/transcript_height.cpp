#include "shell/toolkit/transcript_height.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace mivvo {
namespace {

// Removes the text between the two positions. A cursor that moves outside an
// edit block finds its place on screen, and for a block not laid out yet it
// lays out the document as far as that block: the very thing to avoid.
void remove(QTextDocument& document, int from, int to) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

}  // namespace

void shorten_long_blocks(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The block's length counts the separator behind it.
        if (block.length() - 1 <= k_max_block_length) continue;
        const int position = block.position();
        remove(document, position + k_max_block_length, position + block.length() - 1);
        block = document.findBlock(position);
    }
}

void drop_blocks_below_the_bound(QTextDocument& document, QTextBlock from) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (from == document.begin()) from = from.next();
    // Block by block, so that the layout goes no further than one block past
    // the bound: asked for a height, it would lay out ever larger steps.
    for (; from.isValid(); from = from.next()) {
        if (layout->blockBoundingRect(from).bottom() <= k_max_laid_out_height) continue;
        // From the end of the block before, so that no empty block is left.
        remove(document, from.position() - 1, document.characterCount() - 1);
        return;
    }
}

}  // namespace mivvo
