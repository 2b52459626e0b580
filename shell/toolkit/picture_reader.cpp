#include "shell/toolkit/picture_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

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

// Qt 6.4 reads the AND mask of an icon image below 32 bits per pixel, but
// takes the mask's alpha rather than its colours for the alpha channel, so
// every transparent pixel comes out opaque black. The mask of the first image
// (the one Qt reads) is applied here instead.
QImage with_icon_mask(QImage picture, const QByteArray& file_bytes) {
    const auto size = static_cast<quint64>(file_bytes.size());
    const auto* bytes = reinterpret_cast<const uchar*>(file_bytes.constData());
    constexpr quint64 k_first_entry_offset = 18;  // ICONDIR, then the entry's offset field
    constexpr quint64 k_info_header_size = 40;    // BITMAPINFOHEADER
    if (size < k_first_entry_offset + 4) return picture;
    const quint64 image = qFromLittleEndian<quint32>(bytes + k_first_entry_offset);
    if (image + k_info_header_size > size) return picture;
    const quint64 header_size = qFromLittleEndian<quint32>(bytes + image);
    const qint32 width = qFromLittleEndian<qint32>(bytes + image + 4);
    const qint32 double_height = qFromLittleEndian<qint32>(bytes + image + 8);
    const quint64 bits = qFromLittleEndian<quint16>(bytes + image + 14);
    const quint64 colours_used = qFromLittleEndian<quint32>(bytes + image + 32);
    if (header_size != k_info_header_size || bits == 0 || bits >= 32 || width != picture.width() ||
        double_height != 2 * picture.height())
        return picture;
    const quint64 w = static_cast<quint64>(width);
    const quint64 h = static_cast<quint64>(picture.height());
    const quint64 colour_table = (colours_used != 0 ? colours_used : (bits <= 8 ? 1u << bits : 0)) * 4;
    const quint64 colour_row = (w * bits + 31) / 32 * 4;
    const quint64 mask_row = (w + 31) / 32 * 4;
    const quint64 mask = image + header_size + colour_table + colour_row * h;
    if (colour_table > size || mask + mask_row * h > size) return picture;

    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (quint64 row = 0; row < h; ++row) {
        // Rows are stored bottom-up; a set bit marks a transparent pixel.
        const uchar* bits_of_row = bytes + mask + row * mask_row;
        const int y = static_cast<int>(h - 1 - row);
        for (quint64 x = 0; x < w; ++x)
            if ((bits_of_row[x / 8] >> (7 - x % 8)) & 1) picture.setPixel(static_cast<int>(x), y, 0);
    }
    return picture;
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
        if (QImage picture = reader.read(); !picture.isNull())
            return format == "ico" ? with_icon_mask(std::move(picture), file_bytes) : picture;
    }
    return QImage::fromData(file_bytes);
}

QImage read_picture_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return read_picture(file.readAll());
}

}  // namespace mivvo
