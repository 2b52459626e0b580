#include "shell/toolkit/transcript_prepend.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObject>
#include <optional>
#include <vector>

namespace mivvo {
namespace {

struct Tag {
    QStringView name;
    bool closing = false;
    bool self_closing = false;
    qsizetype end = 0;  // the index of its '>'
};

bool is_lower_letter(QChar c) { return c >= u'a' && c <= u'z'; }

// The tag that opens at `open`, when it is one whose reading by Qt, by the
// colour translation and here cannot differ: a lower-case name, then
// attributes holding no '<', and quotes only around a whole value.
std::optional<Tag> read_tag(QStringView html, qsizetype open) {
    Tag tag;
    qsizetype i = open + 1;
    if (i < html.size() && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype name_start = i;
    while (i < html.size() && is_lower_letter(html[i])) ++i;
    tag.name = html.mid(name_start, i - name_start);
    if (tag.name.isEmpty() || i >= html.size()) return std::nullopt;
    if (!html[i].isSpace() && html[i] != u'>' && html[i] != u'/') return std::nullopt;
    if (tag.closing && html[i] != u'>') return std::nullopt;
    QChar before_value;  // the last character that was not a blank
    for (; i < html.size() && html[i] != u'>'; ++i) {
        const QChar c = html[i];
        if (c == u'<') return std::nullopt;
        if (c == u'"' || c == u'\'') {
            if (before_value != u'=') return std::nullopt;
            const qsizetype close = html.indexOf(c, i + 1);
            if (close < 0) return std::nullopt;
            const QStringView value = html.mid(i + 1, close - i - 1);
            if (value.contains(u'<') || value.contains(u'>')) return std::nullopt;
            i = close;
        }
        if (!c.isSpace()) before_value = c;
    }
    if (i >= html.size()) return std::nullopt;
    tag.self_closing = html[i - 1] == u'/';
    tag.end = i;
    return tag;
}

bool is_inline_element(QStringView name) {
    return name == u"span" || name == u"font" || name == u"b" || name == u"i" || name == u"u";
}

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

}  // namespace

bool starts_with_block_element(QByteArrayView bytes) {
    for (const QByteArrayView name : {QByteArrayView("<p"), QByteArrayView("<div")}) {
        if (!bytes.startsWith(name) || bytes.size() == name.size()) continue;
        const char next = bytes[name.size()];
        if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r') return true;
    }
    return false;
}

bool is_whole_paragraphs(QStringView html) {
    std::vector<QStringView> open;
    bool has_content = false;
    int paragraphs = 0;
    for (qsizetype i = 0; i < html.size();) {
        if (html[i] != u'<') {
            if (open.empty()) return false;  // text between paragraphs
            if (!html[i].isSpace()) has_content = true;
            ++i;
            continue;
        }
        const std::optional<Tag> tag = read_tag(html, i);
        if (!tag) return false;
        if (tag->closing) {
            if (open.empty() || open.back() != tag->name) return false;
            open.pop_back();
            // Qt treats an empty paragraph apart.
            if (open.empty() && !has_content) return false;
            if (open.empty()) ++paragraphs;
        } else if (open.empty()) {
            if (tag->name != u"p" || tag->self_closing) return false;
            open.push_back(tag->name);
            has_content = false;
        } else if (tag->name == u"img") {
            has_content = true;
        } else if (is_inline_element(tag->name) && !tag->self_closing) {
            open.push_back(tag->name);
        } else {
            return false;
        }
        i = tag->end + 1;
    }
    return open.empty() && paragraphs > 0;
}

bool insert_paragraphs_in_front(const QTextDocument& source, QTextDocument& target) {
    if (!copies_plainly(source)) return false;
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    // Each new block is written at the start of the target's first block and
    // then split off it; what stays behind keeps that block's formats.
    const QTextBlockFormat first_format = target.begin().blockFormat();
    const QTextCharFormat first_char_format = target.begin().charFormat();
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) insert_fragment(cursor, source, it.fragment());
        cursor.insertBlock(first_format, first_char_format);
        QTextCursor copied(cursor.block().previous());
        copied.setBlockFormat(block.blockFormat());
        copied.setBlockCharFormat(block.charFormat());
    }
    cursor.endEditBlock();
    return true;
}

}  // namespace mivvo
