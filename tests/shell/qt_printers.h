/*
 * Gives GoogleTest a PrintTo overload for each Qt value the shell tests compare, so a failed check
 * prints the text, list, rectangle, size or colour rather than raw bytes.
 */
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable GoogleTest failure messages for the Qt values the shell tests compare.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Every element is quoted and followed by a space, so an empty list prints {}.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (const QString& text : texts) *out << '"' << text.toStdString() << "\" ";
    *out << '}';
}
// Prints the position and then the size, so QRect(2, 1, 5, 4) shows as 2,1 5x4.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << 'x' << s.height(); }
// Alpha is left out, so colours that differ only in alpha print alike.
inline void PrintTo(const QColor& c, std::ostream* out) {
    *out << "rgb(" << c.red() << ',' << c.green() << ',' << c.blue() << ')';
}
