#include "shell/toolkit/transcript_prepend.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObject>

namespace mivvo {
namespace {

// A character that makes QTextCursor::insertText start a new block or frame.
bool splits_blocks(const QString& text) {
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
            c == QChar(0xFDD1))
            return true;
    return false;
}

// Qt makes an object for every image, listed among the root's frames; any
// other frame is a real one (a table, a floating box), which a copy of the
// blocks' text would lose.
bool copies_plainly(const QTextDocument& source) {
    QSet<int> image_objects;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        if (block.textList() != nullptr || splits_blocks(block.text())) return false;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                image_objects.insert(it.fragment().charFormat().objectIndex());
    }
    for (const QTextFrame* frame : source.rootFrame()->childFrames())
        if (!image_objects.contains(frame->objectIndex())) return false;
    return true;
}

void insert_fragment(QTextCursor& cursor, const QTextDocument& source, const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    if (!format.isImageFormat()) {
        cursor.insertText(fragment.text(), format);
        return;
    }
    // Every image is an object of its document; the copy gets one of its
    // own, placed as the source's was.
    QTextFrameFormat::Position position = QTextFrameFormat::InFlow;
    if (const QTextObject* object = source.object(format.objectIndex()))
        position = object->format().toFrameFormat().position();
    for (int i = 0; i < fragment.length(); ++i) cursor.insertImage(format.toImageFormat(), position);
}

// Whether two blocks read alike, run by run.
bool same_text_and_runs(const QTextBlock& a, const QTextBlock& b) {
    if (a.text() != b.text()) return false;
    auto x = a.begin(), y = b.begin();
    for (; !x.atEnd() && !y.atEnd(); ++x, ++y)
        if (x.fragment().text() != y.fragment().text() ||
            x.fragment().charFormat() != y.fragment().charFormat())
            return false;
    return x.atEnd() && y.atEnd();
}

// The properties that `after` sets to other values than `before` has; false
// when `after` lacks one that `before` has, which no setting can give.
template <typename Format>
bool properties_set(const Format& before, const Format& after, Format& set) {
    const auto before_properties = before.properties();
    for (auto it = before_properties.cbegin(); it != before_properties.cend(); ++it)
        if (!after.hasProperty(it.key())) return false;
    const auto after_properties = after.properties();
    for (auto it = after_properties.cbegin(); it != after_properties.cend(); ++it)
        if (before.property(it.key()) != it.value()) set.setProperty(it.key(), it.value());
    return true;
}

}  // namespace

bool starts_with_block_element(QByteArrayView bytes) {
    for (const QByteArrayView name : {QByteArrayView("<p"), QByteArrayView("<div")}) {
        if (!bytes.startsWith(name) || bytes.size() == name.size()) continue;
        const char next = bytes[name.size()];
        if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r') return true;
    }
    return false;
}

InFront parse_in_front_of_a_block(QTextDocument& source, const QString& html) {
    source.setHtml(html + k_probe_paragraph.toString());
    QTextDocument alone;
    alone.setDefaultFont(source.defaultFont());
    alone.setDefaultStyleSheet(source.defaultStyleSheet());
    alone.setHtml(k_probe_paragraph.toString());
    const QTextBlock probe = source.lastBlock();
    InFront in_front;
    if (!same_text_and_runs(probe, alone.begin()) ||
        !properties_set(alone.begin().blockFormat(), probe.blockFormat(), in_front.next_block_format) ||
        !properties_set(alone.begin().charFormat(), probe.charFormat(), in_front.next_char_format))
        return in_front;
    in_front.blocks = source.blockCount() - 1;
    return in_front;
}

bool insert_blocks_in_front(const QTextDocument& source, const InFront& in_front, QTextDocument& target) {
    if (in_front.blocks < 0 || !copies_plainly(source)) return false;
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    // Each new block is written at the start of the target's first block and
    // then split off it; what stays behind keeps that block's formats.
    const QTextBlockFormat first_format = target.begin().blockFormat();
    const QTextCharFormat first_char_format = target.begin().charFormat();
    for (QTextBlock block = source.begin(); block.isValid() && block.blockNumber() < in_front.blocks;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) insert_fragment(cursor, source, it.fragment());
        cursor.insertBlock(first_format, first_char_format);
        QTextCursor copied(cursor.block().previous());
        copied.setBlockFormat(block.blockFormat());
        copied.setBlockCharFormat(block.charFormat());
    }
    // The block that was first takes what the new ones left it.
    cursor.mergeBlockFormat(in_front.next_block_format);
    cursor.mergeBlockCharFormat(in_front.next_char_format);
    cursor.endEditBlock();
    return true;
}

}  // namespace mivvo
