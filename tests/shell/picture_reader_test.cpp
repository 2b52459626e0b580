#include "shell/toolkit/picture_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "tests/shell/qt_printers.h"

namespace mivvo::testing {
namespace {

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

QByteArray resource(const char* name) {
    QFile file(QString::fromLatin1(name));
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
        {"GIF, one of the program's own", resource(":/art/idle_1.gif")},
        {"ICO, the program's icon", resource(":/art/mivvo.ico")},
        {"a format told by no first bytes (JPEG)", encoded("JPG")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = QImage::fromData(c.bytes);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(read_picture(c.bytes), expected);
    }
}

TEST(PictureReader, BytesThatAreNoPictureGiveANullPicture) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("BM not a bitmap"), QByteArray("GIF8"),
                                    QByteArray("\x89PNG\r\n", 6)}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_TRUE(read_picture(bytes).isNull());
    }
    EXPECT_TRUE(read_picture_file(QStringLiteral("/nonexistent/picture.bmp")).isNull());
}

TEST(PictureReader, ReadsAFileOrResourceByItsPath) {
    EXPECT_EQ(read_picture_file(QStringLiteral(":/art/background.bmp")),
              QImage(QStringLiteral(":/art/background.bmp")));
}

}  // namespace
}  // namespace mivvo::testing
