#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace mivvo {

// Pictures read with their format named up front. Left to guess, Qt asks
// every image plugin installed whether it can read the bytes, loading each
// one with the libraries it needs (TIFF, WebP, SVG, ...) — for a built-in
// format such as BMP or PNG too. That costs a window's start-up more than
// decoding all of its pictures. Bytes of no known format, or that fail to
// decode as the format they claim, still get Qt's own guess.

// From file bytes; the format is told by their first bytes.
QImage read_picture(const QByteArray& file_bytes);

// From a file or resource path.
QImage read_picture_file(const QString& path);

}  // namespace mivvo
