// Build tool: decodes the window's picture files with the program's own
// picture reader and writes them as one C++ source of pixel arrays, so that
// the program decodes no picture at start-up and keeps no picture file in
// memory.
//   embed_pictures <output.cpp> <assets folder> <name>...
// Each name is a file's path under the assets folder and becomes the
// picture's name in the program.

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "shell/toolkit/picture_reader.h"

namespace {

// One string literal per row of hex escapes keeps the compiler fast; an
// escape never swallows the next one, which starts with a backslash.
void write_pixels(std::ostream& out, const QImage& picture, int index) {
    out << "alignas(64) const char k_pixels_" << index << "[] =\n";
    char escape[5];
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        out << '"';
        for (qsizetype i = 0; i < picture.bytesPerLine(); ++i) {
            std::snprintf(escape, sizeof escape, "\\x%02X", row[i]);
            out << escape;
        }
        out << "\"\n";
    }
    out << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::cerr << "usage: embed_pictures <output.cpp> <assets folder> <name>...\n";
        return 2;
    }
    const QString assets = QString::fromLocal8Bit(argv[2]);
    std::string table;
    std::ofstream out(argv[1]);
    out << "// Written by embed_pictures from the picture files under assets/.\n"
           "#include \"shell/embedded_picture.h\"\n\n"
           "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n"
           "namespace mivvo {\nnamespace {\n\n";
    for (int i = 3; i < argc; ++i) {
        const int index = i - 3;
        QImage picture = mivvo::read_picture_file(assets + u'/' + QString::fromLocal8Bit(argv[i]));
        if (picture.isNull()) {
            std::cerr << "embed_pictures: cannot read " << argv[i] << "\n";
            return 1;
        }
        // A colour table would have to travel along; its pixels do instead.
        if (picture.colorCount() > 0)
            picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
        write_pixels(out, picture, index);
        table += "    {\"" + std::string(argv[i]) + "\", " + std::to_string(picture.width()) + ", " +
                 std::to_string(picture.height()) + ", " + std::to_string(picture.bytesPerLine()) + ", " +
                 std::to_string(int(picture.format())) + ", k_pixels_" + std::to_string(index) + "},\n";
    }
    out << "\nconstexpr EmbeddedPicture k_pictures[] = {\n"
        << table << "};\n\n}  // namespace\n\n"
        << "constinit const std::span<const EmbeddedPicture> k_embedded_pictures(k_pictures);\n\n}  // "
           "namespace mivvo\n";
    out.close();
    return out ? 0 : 1;
}
