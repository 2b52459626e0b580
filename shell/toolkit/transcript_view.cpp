#include "shell/toolkit/transcript_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

#include "core/gbk_codec.h"
#include "shell/toolkit/html_colour_attributes.h"

namespace mivvo {
namespace {

// A refused resource must still be a value: the document loads local files
// and data: addresses itself whenever the view gives back nothing at all.
QVariant refused(int type) {
    if (type == QTextDocument::ImageResource) return QImage();
    return QString();
}

}  // namespace

TranscriptView::TranscriptView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void TranscriptView::set_allowed_folder(const QString& folder) {
    allowed_folder_ = QFileInfo(folder).canonicalFilePath();
}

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
    if (type == QTextDocument::ImageResource) return QImage::fromData(bytes);
    return bytes;
}

// The one place the shown file is read and handed to Qt.
void TranscriptView::load_address() {
    const QUrl file_url = QUrl::fromLocalFile(QFileInfo(address_).absoluteFilePath());
    QByteArray bytes;
    if (may_load(file_url)) {
        QFile file(file_url.toLocalFile());
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    const std::string utf8 = gbk_to_utf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    document()->clear();
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(address_).absolutePath() + u'/'));
    setHtml(translate_rgb_colour_attributes(QString::fromStdString(utf8)));
}

}  // namespace mivvo
