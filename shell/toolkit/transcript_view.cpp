#include "shell/toolkit/transcript_view.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

#include "shell/toolkit/html_font_attributes.h"
#include "shell/toolkit/picture_reader.h"
#include "shell/toolkit/transcript_height.h"
#include "shell/toolkit/transcript_prepend.h"

namespace mivvo {
namespace {

// The most new bytes put in front of what is shown; more is loaded whole,
// which keeps any amount within what Qt can lay out. Lines come one at a
// time, a few kilobytes each even with every character written as an
// entity, so what is put in front is far below Qt's limit.
constexpr qsizetype k_max_bytes_put_in_front = 64 * 1024;

// A refused resource must still be a value: the document loads local files
// and data: addresses itself whenever the view gives back nothing at all.
QVariant refused(int type) {
    if (type == QTextDocument::ImageResource) return QImage();
    return QString();
}

}  // namespace

TranscriptView::TranscriptView(TextDecoder decode, QWidget* parent)
    : QTextBrowser(parent), decode_(std::move(decode)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Nobody edits the transcript; lines put in front must not pile up as
    // undo steps.
    document()->setUndoRedoEnabled(false);
}

void TranscriptView::set_allowed_folder(const QString& folder) {
    allowed_folder_ = QFileInfo(folder).canonicalFilePath();
}

void TranscriptView::set_shown_face(ShownFace shown_face) { shown_face_ = std::move(shown_face); }

void TranscriptView::set_address(const QString& path) {
    address_ = path;
    load_address();
}

bool TranscriptView::may_load(const QUrl& name) const {
    if (allowed_folder_.isEmpty()) return false;
    const QUrl resolved = document()->baseUrl().resolved(name);
    if (!resolved.isLocalFile() || !resolved.host().isEmpty()) return false;
    // Symbolic links and ".." are resolved first, so neither leads outside.
    const QString file = QFileInfo(resolved.toLocalFile()).canonicalFilePath();
    return !file.isEmpty() && file.startsWith(allowed_folder_ + u'/');
}

QVariant TranscriptView::loadResource(int type, const QUrl& name) {
    if (!may_load(name)) return refused(type);
    QFile file(document()->baseUrl().resolved(name).toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return refused(type);
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::ImageResource) return read_picture(bytes);
    return bytes;
}

// The one place the shown file is read.
void TranscriptView::load_address() {
    const QString path = QFileInfo(address_).absoluteFilePath();
    QByteArray bytes;
    bool read = false;  // the whole file, without an error
    if (may_load(QUrl::fromLocalFile(path))) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            read = file.error() == QFileDevice::NoError;
        }
    }
    const bool grew_in_front = read && path == shown_path_ && starts_with_block_element(shown_bytes_) &&
                               bytes.size() >= shown_bytes_.size() &&
                               bytes.size() - shown_bytes_.size() <= k_max_bytes_put_in_front &&
                               bytes.endsWith(shown_bytes_);
    if (grew_in_front && put_in_front(QByteArrayView(bytes).first(bytes.size() - shown_bytes_.size()))) {
        shown_bytes_ = bytes;
        return;
    }
    load_whole(bytes, path);
    shown_bytes_ = read ? bytes : QByteArray();
    shown_path_ = read ? path : QString();
}

void TranscriptView::load_whole(const QByteArray& bytes, const QString& path) {
    document()->clear();
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    // Qt starts laying out the moment the text is set, and lays out a block
    // whole: a long one is cut first, while the document has no page to lay
    // out on.
    const QSizeF page = document()->pageSize();
    document()->setPageSize(QSizeF(0, 0));
    setHtml(html_of(bytes));
    shorten_long_blocks(*document());
    document()->setPageSize(page);
    drop_blocks_below_the_bound(*document(), document()->begin());
}

// The HTML that file bytes hold, as the view hands it to Qt.
QString TranscriptView::html_of(QByteArrayView bytes) const { return html_of_text(decode_(bytes)); }

QString TranscriptView::html_of_text(const QString& text) const {
    return translate_font_attributes(text, shown_face_);
}

bool TranscriptView::put_in_front(QByteArrayView new_bytes) {
    // The shown bytes behind the new ones, which begin with a "<", must
    // decode as they did alone: the new bytes may end in the middle of a
    // character.
    const QString text = decode_(new_bytes);
    if (decode_(new_bytes.toByteArray() + '<') != text + u'<') return false;
    const QString html = html_of_text(text);
    // Parsed as a full load parses: the same importer, fonts and style
    // sheet; and should anything ask it for a resource, the view answers,
    // under its own rules.
    QTextDocument source(this);
    source.setDefaultFont(document()->defaultFont());
    source.setDefaultStyleSheet(document()->defaultStyleSheet());
    source.setBaseUrl(document()->baseUrl());
    if (!insert_blocks_in_front(source, parse_in_front_of_a_block(source, html), *document())) return false;
    // What was shown fitted the bound and what came in front is short, so
    // the whole is laid out at once; only what now lies below the bound goes.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (layout->documentSize().height() > k_max_laid_out_height) {
        const int below = layout->hitTest(QPointF(0, k_max_laid_out_height), Qt::FuzzyHit);
        drop_blocks_below_the_bound(*document(), document()->findBlock(below));
    }
    // Where a full load leaves the view: at the top, nothing selected.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    return true;
}

}  // namespace mivvo
