/*
 * Finds the first visible difference between two QTextDocuments, for use in test messages.
 * document_difference compares the root frame, the number of child frames and the block count,
 * then walks both documents' blocks in step. For each block pair, block_difference compares the
 * text, the block format, the block character format and then the runs built by runs_of. as_shown
 * replaces a format's object index with a printout of that object's own format, so equal content
 * compares equal whatever the objects' numbers. same_format compares property maps instead of
 * using Qt's equality.
 */
#include "tests/shell/document_difference.h"

#include <QDebug>
#include <QImage>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextObject>
#include <QUrl>
#include <vector>

namespace mivvo::testing {
namespace {

// Prints a format's property map through QDebug into a string; the result is used in difference
// messages and as the property as_shown puts in place of the object index.
std::string shown(const QTextFormat& format) {
    QString text;
    QDebug out(&text);
    out.nospace() << format.properties();
    return text.toStdString();
}

// A format as it shows: the object it belongs to (an image's placement, a
// table) stands in for that object's number, which depends on what the
// document held before.
QTextFormat as_shown(const QTextDocument& document, QTextFormat format) {
    const int index = format.objectIndex();
    // An index of -1 means the format belongs to no object, so the format is compared as it is.
    if (index == -1) return format;
    format.clearProperty(QTextFormat::ObjectIndex);
    const QTextObject* object = document.object(index);
    // The object's printed format takes the index's place under UserProperty; if no object is
    // found, the fixed text "no object" is used so both sides still compare.
    format.setProperty(QTextFormat::UserProperty, object ? shown(object->format()).c_str() : "no object");
    return format;
}

// Formats compared as what they hold: Qt's own comparison also tells apart
// the order in which the same properties were set.
bool same_format(const QTextFormat& a, const QTextFormat& b) { return a.properties() == b.properties(); }

// A stretch of one character format, or one image.
struct Run {
    QString text;
    QTextFormat format;  // as shown: with its object's format for the number
    QImage picture;      // an image's picture, as the document loads it
};

std::vector<Run> runs_of(const QTextDocument& document, const QTextBlock& block) {
    std::vector<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextFormat format = as_shown(document, fragment.charFormat());
        // Neighbouring text fragments with equal formats merge into one run, so the same text
        // split into fragments differently still compares equal; a text fragment is never merged
        // into an image run.
        if (!format.isImageFormat()) {
            if (!runs.empty() && !runs.back().format.isImageFormat() &&
                same_format(runs.back().format, format))
                runs.back().text += fragment.text();
            else
                runs.push_back({fragment.text(), format, {}});
            continue;
        }
        // The picture is looked up as a document resource by the image format's name used as a
        // URL; if nothing is loaded, value<QImage>() gives a null QImage.
        const QVariant picture =
            document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        // Each character of an image fragment becomes its own run, so a fragment holding two
        // images side by side gives two runs and not one.
        for (const QChar c : fragment.text()) runs.push_back({QString(c), format, picture.value<QImage>()});
    }
    return runs;
}

// Checks text, then format, then picture, and reports only the first of these that differs; ""
// means the runs are equal.
std::string run_difference(const Run& a, const Run& b) {
    if (a.text != b.text)
        return "text \"" + a.text.toStdString() + "\" against \"" + b.text.toStdString() + "\"";
    if (!same_format(a.format, b.format)) return "format " + shown(a.format) + " against " + shown(b.format);
    if (a.picture != b.picture) return "image picture";
    return "";
}

std::string block_difference(const QTextDocument& a, const QTextBlock& x, const QTextDocument& b,
                             const QTextBlock& y) {
    // Returns at the first difference, checked in this order: text, block format, block character
    // format, run count, then each run.
    if (x.text() != y.text())
        return "text \"" + x.text().toStdString() + "\" against \"" + y.text().toStdString() + "\"";
    const QTextFormat block_a = as_shown(a, x.blockFormat()), block_b = as_shown(b, y.blockFormat());
    if (!same_format(block_a, block_b))
        return "block format " + shown(block_a) + " against " + shown(block_b);
    const QTextFormat char_a = as_shown(a, x.charFormat()), char_b = as_shown(b, y.charFormat());
    if (!same_format(char_a, char_b))
        return "block character format " + shown(char_a) + " against " + shown(char_b);
    const std::vector<Run> runs_a = runs_of(a, x), runs_b = runs_of(b, y);
    // The counts are compared before the loop, so the loop's index stays in range for both
    // vectors.
    if (runs_a.size() != runs_b.size())
        return std::to_string(runs_a.size()) + " runs against " + std::to_string(runs_b.size());
    for (std::size_t i = 0; i < runs_a.size(); ++i)
        if (const std::string d = run_difference(runs_a[i], runs_b[i]); !d.empty())
            return "run " + std::to_string(i) + ": " + d;
    return "";
}

}  // namespace

std::string document_difference(const QTextDocument& a, const QTextDocument& b) {
    if (!same_format(a.rootFrame()->frameFormat(), b.rootFrame()->frameFormat()))
        return "root frame " + shown(a.rootFrame()->frameFormat()) + " against " +
               shown(b.rootFrame()->frameFormat());
    // Only the number of child frames is compared, not their formats or their contents.
    if (a.rootFrame()->childFrames().size() != b.rootFrame()->childFrames().size()) return "frames";
    // With equal block counts, the loop below can advance both blocks together and stop on the end
    // of a alone.
    if (a.blockCount() != b.blockCount())
        return std::to_string(a.blockCount()) + " blocks against " + std::to_string(b.blockCount());
    int number = 0;
    // number counts blocks from 0 for the message, for example "block 2: run 0: text ...".
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid(); x = x.next(), y = y.next(), ++number)
        if (const std::string d = block_difference(a, x, b, y); !d.empty())
            return "block " + std::to_string(number) + ": " + d;
    return "";
}

}  // namespace mivvo::testing
