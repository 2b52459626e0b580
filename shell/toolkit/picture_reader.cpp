#include "shell/toolkit/picture_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace mivvo {
namespace {

// Only the formats the program's own pictures come in.
QByteArray picture_format(const QByteArray& file_bytes) {
    if (file_bytes.startsWith("BM")) return "bmp";
    if (file_bytes.startsWith(QByteArrayView("\0\0\1\0", 4))) return "ico";
    if (file_bytes.startsWith("\x89PNG")) return "png";
    if (file_bytes.startsWith("GIF8")) return "gif";
    return {};
}

}  // namespace

QImage read_picture(const QByteArray& file_bytes) {
    const QByteArray format = picture_format(file_bytes);
    if (!format.isEmpty()) {
        QByteArray bytes = file_bytes;  // shared, not copied
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        if (QImage picture = reader.read(); !picture.isNull()) return picture;
    }
    return QImage::fromData(file_bytes);
}

QImage read_picture_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return read_picture(file.readAll());
}

}  // namespace mivvo
