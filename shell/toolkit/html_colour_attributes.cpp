/*
 * Rewrites color=rgb(r,g,b) attributes inside font tags of an HTML text into #rrggbb, and copies
 * every other character unchanged. The outer loop finds each '<' and checks whether a font tag
 * opens there. It then passes only that tag's text, which ends at the first '>' outside quotes, to
 * translate_tag, which replaces each rgb match in it.
 */
#include "shell/toolkit/html_colour_attributes.h"

#include <QRegularExpression>
#include <algorithm>

namespace mivvo {
namespace {

// The end of the tag that opens at `open`: the first '>' outside a quoted
// attribute value, or the end of the text.
qsizetype tag_end(const QString& html, qsizetype open) {
    QChar quote;
    for (qsizetype i = open + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        // A '>' inside a quoted value does not end the tag.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return html.size();
}

bool is_font_tag(const QString& html, qsizetype open) {
    static const QString name = QStringLiteral("font");
    const qsizetype after = open + 1 + name.size();
    if (after > html.size()) return false;
    if (QStringView(html).mid(open + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0) return false;
    // The name must end here: <fonts> is not a font tag, while <font>, <font/> and <font
    // color=...> are.
    return after == html.size() || html[after].isSpace() || html[after] == u'>' || html[after] == u'/';
}

QString component_hex(const QString& digits) {
    bool fits = false;
    // A value too large, or too long to fit in an int, becomes 255. For example, rgb(300, 0, 16)
    // gives ff0010.
    const int value = std::min(digits.toInt(&fits), 255);
    return QStringLiteral("%1").arg(fits ? value : 255, 2, 16, QLatin1Char('0'));
}

QString translate_tag(const QString& tag) {
    // The back-reference \2 makes the value close with the same quote it opened with, or with
    // none. The \b stops bgcolor from matching.
    static const QRegularExpression rgb_colour(
        QStringLiteral(R"((\bcolor\s*=\s*)(["']?)rgb\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)\2)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (auto it = rgb_colour.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(tag).mid(done, m.capturedStart() - done);
        // Quotes are kept: color='rgb(0, 128, 255)' becomes color='#0080ff'.
        result += m.captured(1) + m.captured(2) + u'#' + component_hex(m.captured(3)) +
                  component_hex(m.captured(4)) + component_hex(m.captured(5)) + m.captured(2);
        done = m.capturedEnd();
    }
    result += QStringView(tag).mid(done);
    return result;
}

}  // namespace

QString translate_rgb_colour_attributes(const QString& html) {
    QString result;
    result.reserve(html.size());
    qsizetype done = 0;
    for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', done)) {
        if (!is_font_tag(html, open)) {
            // A '<' that does not open a font tag is copied as it is, and the search resumes after
            // it.
            result += QStringView(html).mid(done, open + 1 - done);
            done = open + 1;
            continue;
        }
        const qsizetype end = tag_end(html, open);
        result += QStringView(html).mid(done, open - done);
        result += translate_tag(html.mid(open, end - open));
        // Resuming at the '>' copies it along with the text that follows.
        done = end;
    }
    result += QStringView(html).mid(done);
    return result;
}

}  // namespace mivvo
