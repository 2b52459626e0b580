// Build tool: decodes the window's picture files with the program's own
// picture reader and writes them as one C++ source of pixel arrays, so that
// the program decodes no picture at start-up and keeps no picture file in
// memory.
//   embed_pictures <output.cpp> <assets folder> [rows:]<name>...
// Each name is a file's path under the assets folder and becomes the
// picture's name in the program. "rows:" stores only the picture's distinct
// rows, with a table of which one each row shows.

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/toolkit/picture_reader.h"

namespace {

constexpr std::string_view k_rows_prefix = "rows:";

QByteArray row_bytes(const QImage& picture, int y) {
    return QByteArray(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.bytesPerLine());
}

// The picture's rows, each once, and for each row of the picture the index
// of the one it equals.
std::pair<std::vector<QByteArray>, std::vector<int>> distinct_rows(const QImage& picture) {
    std::vector<QByteArray> rows;
    std::vector<int> sources;
    for (int y = 0; y < picture.height(); ++y) {
        const QByteArray row = row_bytes(picture, y);
        const auto found = std::find(rows.begin(), rows.end(), row);
        sources.push_back(static_cast<int>(found - rows.begin()));
        if (found == rows.end()) rows.push_back(row);
    }
    return {rows, sources};
}

// One string literal per row of hex escapes keeps the compiler fast; an
// escape never swallows the next one, which starts with a backslash.
void write_pixels(std::ostream& out, const std::vector<QByteArray>& rows, int index) {
    out << "alignas(64) const char k_pixels_" << index << "[] =\n";
    char escape[5];
    for (const QByteArray& row : rows) {
        out << '"';
        for (const char byte : row) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(byte));
            out << escape;
        }
        out << "\"\n";
    }
    out << ";\n";
}

void write_sources(std::ostream& out, const std::vector<int>& sources, int index) {
    out << "const std::uint16_t k_sources_" << index << "[] = {";
    for (std::size_t i = 0; i < sources.size(); ++i) out << (i % 24 ? " " : "\n    ") << sources[i] << ',';
    out << "\n};\n";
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
        std::string name = argv[i];
        const bool share_rows = name.starts_with(k_rows_prefix);
        if (share_rows) name.erase(0, k_rows_prefix.size());
        QImage picture = mivvo::read_picture_file(assets + u'/' + QString::fromStdString(name));
        if (picture.isNull() || picture.height() > UINT16_MAX) {
            std::cerr << "embed_pictures: cannot read " << name << "\n";
            return 1;
        }
        // A colour table would have to travel along; its pixels do instead.
        if (picture.colorCount() > 0)
            picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
        auto [rows, sources] = distinct_rows(picture);
        std::string sources_name = "{}";
        if (share_rows) {
            write_sources(out, sources, index);
            sources_name = "k_sources_" + std::to_string(index);
        } else {
            rows.clear();
            for (int y = 0; y < picture.height(); ++y) rows.push_back(row_bytes(picture, y));
        }
        write_pixels(out, rows, index);
        table += "    {\"" + name + "\", " + std::to_string(picture.width()) + ", " +
                 std::to_string(rows.size()) + ", " + std::to_string(picture.bytesPerLine()) + ", " +
                 std::to_string(int(picture.format())) + ", k_pixels_" + std::to_string(index) + ", " +
                 sources_name + "},\n";
    }
    out << "\nconstexpr EmbeddedPicture k_pictures[] = {\n"
        << table << "};\n\n}  // namespace\n\n"
        << "constinit const std::span<const EmbeddedPicture> k_embedded_pictures(k_pictures);\n\n}  // "
           "namespace mivvo\n";
    out.close();
    return out ? 0 : 1;
}
