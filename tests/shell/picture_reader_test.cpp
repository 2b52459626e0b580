/*
 * Checks read_picture against QImage::fromData for common formats. It also checks that a .ico
 * keeps its transparent corners where Qt's reader alone does not, and that cut or invalid bytes
 * give a null picture. The pictures come from two sources: some are encoded in memory by Qt's
 * writers, and others are read from the program's art folder.
 */
#include "shell/toolkit/picture_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "tests/shell/qt_printers.h"

namespace mivvo::testing {
namespace {

// Builds a 7 by 5 green picture with one red pixel and encodes it in memory. EXPECT rather than
// ASSERT is used because the helper returns a value.
QByteArray encoded(const char* format) {
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    picture.setPixel(3, 2, qRgb(250, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

QString art_file(const char* name) {
    // The assets folder comes from a compile-time macro; literal concatenation builds the path
    // prefix.
    return QStringLiteral(MIVVO_ASSETS_FOLDER "/art/") + QLatin1String(name);
}

QByteArray art_bytes(const char* name) {
    QFile file(art_file(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Whatever the format, the picture is the one Qt's own guess gives.
TEST(PictureReader, ReadsEachFormatAsQtDoes) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"BMP", encoded("BMP")},
        {"PNG", encoded("PNG")},
        {"GIF, one of the program's own", art_bytes("idle_1.gif")},
        {"a format told by no first bytes (JPEG)", encoded("JPG")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is Qt's decode of the same bytes, not the source picture, so lossy JPEG
        // still compares exactly.
        const QImage expected = QImage::fromData(c.bytes);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(read_picture(c.bytes), expected);
    }
}

// The icon's rounded corners are transparent in its mask; Qt alone paints
// them opaque black.
TEST(PictureReader, AnIconKeepsItsTransparentCorners) {
    const QByteArray bytes = art_bytes("mivvo.ico");
    const QImage picture = read_picture(bytes);
    ASSERT_EQ(picture.size(), QSize(64, 64));
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
        EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
    const QImage guessed = QImage::fromData(bytes);
    // The centre is opaque and matches Qt's pixel, so the mask changes only transparency, not
    // colour.
    EXPECT_EQ(qAlpha(picture.pixel(32, 32)), 255);
    EXPECT_EQ(picture.pixel(32, 32), guessed.pixel(32, 32));
    // A cut file reads no further than its end (the sanitizer build checks)
    // and gives nothing or the picture at its size.
    for (qsizetype length = 0; length < bytes.size(); length += 37) {
        const QImage cut = read_picture(bytes.left(length));
        EXPECT_TRUE(cut.isNull() || cut.size() == QSize(64, 64)) << length;
    }
}

TEST(PictureReader, BytesThatAreNoPictureGiveANullPicture) {
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("BM not a bitmap"), QByteArray("GIF8"), QByteArray("\x89PNG\r\n", 6)}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_TRUE(read_picture(bytes).isNull());
    }
    EXPECT_TRUE(read_picture_file(QStringLiteral("/nonexistent/picture.bmp")).isNull());
}

TEST(PictureReader, ReadsAFileByItsPath) {
    // The file path must give the same picture as Qt's own constructor reading that path.
    EXPECT_EQ(read_picture_file(art_file("background.bmp")), QImage(art_file("background.bmp")));
}

}  // namespace
}  // namespace mivvo::testing
