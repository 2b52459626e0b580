/*
 * Rewrites HTML one tag at a time and copies the text between tags through unchanged. translate
 * finds each '<', uses tag_end to find where the tag stops, and hands the tag to translate_tag.
 * For a font tag, translate_colours turns rgb() colours into #rrggbb. When a shown_face function
 * is given, translate_families also parses each tag's attributes and splices the replaced family
 * lists back in. Without shown_face, tags other than font are not scanned at all.
 */
#include "shell/toolkit/html_font_attributes.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace mivvo {
namespace {

// The end of the tag that opens at `open`: the first '>' outside a quoted
// attribute value, or the end of the text.
qsizetype tag_end(const QString& html, qsizetype open) {
    // Holds the quote that opened the current attribute value; null while outside quotes, where a
    // '>' ends the tag.
    QChar quote;
    for (qsizetype i = open + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    // A tag whose '>' never comes runs to the end of the text.
    return html.size();
}

// Matches "font" in any case right after '<', followed by a space, '>', '/' or the end of the
// text, so "<fontx" and "</font>" are not font tags.
bool is_font_tag(const QString& html, qsizetype open) {
    static const QString name = QStringLiteral("font");
    const qsizetype after = open + 1 + name.size();
    if (after > html.size()) return false;
    if (QStringView(html).mid(open + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0) return false;
    return after == html.size() || html[after].isSpace() || html[after] == u'>' || html[after] == u'/';
}

// toInt fails on a number too big for an int, which then counts as 255, as does anything above
// 255; for example "300" gives "ff" and "7" gives "07".
QString component_hex(const QString& digits) {
    bool fits = false;
    const int value = std::min(digits.toInt(&fits), 255);
    return QStringLiteral("%1").arg(fits ? value : 255, 2, 16, QLatin1Char('0'));
}

QString translate_colours(const QString& tag) {
    // \b keeps "bgcolor" from matching. Group 1 keeps the original "color =" spacing, and \2
    // requires the closing quote to match the opening one, or both to be absent.
    static const QRegularExpression rgb_colour(
        QStringLiteral(R"((\bcolor\s*=\s*)(["']?)rgb\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)\2)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (auto it = rgb_colour.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between matches unchanged; for example color="rgb(255, 0, 300)" becomes
        // color="#ff00ff".
        result += QStringView(tag).mid(done, m.capturedStart() - done);
        result += m.captured(1) + m.captured(2) + u'#' + component_hex(m.captured(3)) +
                  component_hex(m.captured(4)) + component_hex(m.captured(5)) + m.captured(2);
        done = m.capturedEnd();
    }
    result += QStringView(tag).mid(done);
    return result;
}

// A comma-separated family list with each family replaced by the one shown
// for it, each written in the given quote (none for an empty one); nothing
// when none is replaced, or when a name holds a quote.
std::optional<QString> shown_families(QStringView list, QStringView quote, const ShownFace& shown_face) {
    QStringList families;
    bool replaced = false;
    for (QStringView family : list.split(u',')) {
        family = family.trimmed();
        // Strips one pair of matching quotes from around a family before looking it up.
        if (family.size() >= 2 && (family.front() == u'"' || family.front() == u'\'') &&
            family.back() == family.front())
            family = family.mid(1, family.size() - 2);
        const QString shown = shown_face(family.toString());
        // A quote in a shown name cannot be written back inside the chosen quote, so the whole
        // list is kept as written.
        if (shown.contains(u'"') || shown.contains(u'\'')) return std::nullopt;
        replaced = replaced || shown != family;
        families.push_back(quote.toString() + shown + quote.toString());
    }
    // A list with no name changed keeps its original quoting and spacing.
    if (!replaced) return std::nullopt;
    return families.join(u',');
}

// Positions index into the tag; the value range excludes the quotes.
struct Attribute {
    QStringView name;
    qsizetype value_begin = -1;  // -1: no value
    qsizetype value_end = -1;
    QChar quote;  // null when the value has none
};

// The attributes of a tag, in order, as a browser reads them.
std::vector<Attribute> attributes(QStringView tag) {
    std::vector<Attribute> result;
    // Starts after '<' and steps over the tag name.
    qsizetype i = 1;
    while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>' && tag[i] != u'/') ++i;  // the tag name
    const auto skip_spaces = [&] {
        while (i < tag.size() && tag[i].isSpace()) ++i;
    };
    while (true) {
        skip_spaces();
        if (i >= tag.size() || tag[i] == u'>') return result;
        const qsizetype name_begin = i;
        while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'>') ++i;
        // A '=' with no name before it would leave i where it is and loop forever; it becomes a
        // one-character name instead.
        if (i == name_begin) ++i;  // a stray '='
        Attribute attribute;
        attribute.name = tag.mid(name_begin, i - name_begin);
        skip_spaces();
        if (i < tag.size() && tag[i] == u'=') {
            ++i;
            skip_spaces();
            if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
                attribute.quote = tag[i];
                attribute.value_begin = ++i;
                while (i < tag.size() && tag[i] != attribute.quote) ++i;
                attribute.value_end = i;
                // Steps past the closing quote; an unclosed value runs to the end of the tag.
                if (i < tag.size()) ++i;
            } else {
                attribute.value_begin = i;
                while (i < tag.size() && !tag[i].isSpace() && tag[i] != u'>') ++i;
                attribute.value_end = i;
            }
        }
        result.push_back(attribute);
    }
}

// The families of a font tag's face attribute and of the font-family in a
// quoted style attribute, each replaced in place.
QString translate_families(const QString& tag, bool font_tag, const ShownFace& shown_face) {
    struct Replacement {
        qsizetype begin, end;
        QString text;
    };
    std::vector<Replacement> replacements;
    static const QLatin1String font_family("font-family");
    // attributes returns values in ascending position, so the replacements come out ordered and
    // are spliced in one pass below.
    for (const Attribute& a : attributes(tag)) {
        if (a.value_begin < 0) continue;
        const QStringView value = QStringView(tag).mid(a.value_begin, a.value_end - a.value_begin);
        if (font_tag && a.name.compare(QLatin1String("face"), Qt::CaseInsensitive) == 0) {
            // Written anew in double quotes, so a name may hold spaces.
            if (const auto shown = shown_families(value, {}, shown_face)) {
                // A quoted value is replaced along with its quotes; min covers an unclosed quote,
                // whose value_end is already the tag's size.
                const qsizetype begin = a.quote.isNull() ? a.value_begin : a.value_begin - 1;
                const qsizetype end = a.quote.isNull() ? a.value_end : std::min(a.value_end + 1, tag.size());
                replacements.push_back({begin, end, u'"' + *shown + u'"'});
            }
        } else if (!a.quote.isNull() && a.name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
            // Only the first "font-family", in any case, in the style value is looked at.
            const qsizetype at = value.indexOf(font_family, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            qsizetype colon = at + font_family.size();
            while (colon < value.size() && value[colon].isSpace()) ++colon;
            // Without a colon after the name, the style is left alone.
            if (colon >= value.size() || value[colon] != u':') continue;
            qsizetype begin = colon + 1;
            while (begin < value.size() && value[begin].isSpace()) ++begin;
            const qsizetype list_end = value.indexOf(u';', begin);
            const qsizetype end = list_end < 0 ? value.size() : list_end;
            // In the quote the attribute does not use.
            const QStringView inner = a.quote == u'"' ? u"'" : u"\"";
            if (const auto shown = shown_families(value.mid(begin, end - begin), inner, shown_face))
                replacements.push_back({a.value_begin + begin, a.value_begin + end, *shown});
        }
    }
    // Returns the tag as it was when nothing matched.
    if (replacements.empty()) return tag;
    QString result;
    qsizetype done = 0;
    for (const Replacement& r : replacements) {
        result += QStringView(tag).mid(done, r.begin - done);
        result += r.text;
        done = r.end;
    }
    result += QStringView(tag).mid(done);
    return result;
}

// The tag's attributes translated; `shown_face` empty leaves families alone.
QString translate_tag(const QString& tag, bool font_tag, const ShownFace& shown_face) {
    // Colours go first; translate_families parses the result afresh, so the length changes do not
    // matter.
    const QString result = font_tag ? translate_colours(tag) : tag;
    return shown_face ? translate_families(result, font_tag, shown_face) : result;
}

QString translate(const QString& html, const ShownFace& shown_face) {
    QString result;
    result.reserve(html.size());
    qsizetype done = 0;
    // Each search starts at done, which is past everything already copied.
    for (qsizetype open = html.indexOf(u'<'); open >= 0; open = html.indexOf(u'<', done)) {
        const bool font_tag = is_font_tag(html, open);
        if (!font_tag && !shown_face) {
            // A tag that needs no change is copied only up to its '<'; the search goes on from
            // there.
            result += QStringView(html).mid(done, open + 1 - done);
            done = open + 1;
            continue;
        }
        // end points at the '>', which is left out of the tag and copied with the next stretch of
        // text.
        const qsizetype end = tag_end(html, open);
        result += QStringView(html).mid(done, open - done);
        result += translate_tag(html.mid(open, end - open), font_tag, shown_face);
        done = end;
    }
    result += QStringView(html).mid(done);
    return result;
}

}  // namespace

// An empty ShownFace keeps families and tags other than font untouched.
QString translate_rgb_colour_attributes(const QString& html) { return translate(html, {}); }

QString translate_font_attributes(const QString& html, const ShownFace& shown_face) {
    return translate(html, shown_face);
}

}  // namespace mivvo
