#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "shell/toolkit/html_font_attributes.h"

namespace mivvo {

// The text that a shown file's bytes hold, in whatever encoding the file is
// kept. Given only whole files, or runs of bytes that end a character.
using TextDecoder = std::function<QString(QByteArrayView bytes)>;

// Shows a local HTML fragment, its bytes decoded as the builder says. Every
// address write reads the file afresh, also when the path is the one already
// shown, because the file changes under the same name. Relative addresses
// inside it (img/0.gif) resolve against the file's folder. Nothing is ever
// loaded from outside the allowed folder or from anything but a local file,
// and links are not followed.
//
// A transcript grows by lines put in front of it, and parsing it whole costs
// time in proportion to its length. So when the file holds exactly the bytes
// last shown with a few new ones in front, and those leave Qt's reader as
// they found it (transcript_prepend.h), only they are parsed and put in
// front of the document; the document is then the one a full load would
// give, and the view stands at the top as after one.
// Anything else (a reset, a file rewritten by anyone, a failed read, another
// path) is loaded whole.
//
// Either way the document holds no more than Qt can lay out: the newest
// blocks up to k_max_laid_out_height, none longer than k_max_block_length
// (transcript_height.h). The file is never touched.
class TranscriptView final : public QTextBrowser {
    Q_OBJECT
public:
    explicit TranscriptView(TextDecoder decode, QWidget* parent = nullptr);

    // Only files under this folder may be shown or loaded as resources; until
    // it is set, nothing is.
    void set_allowed_folder(const QString& folder);

    // The family shown for each family the file names (html_font_attributes.h);
    // until it is set, the file's own. Applies from the next load.
    void set_shown_face(ShownFace shown_face);

    void set_address(const QString& path);
    const QString& address() const { return address_; }

    // Whether a resource address, resolved against the shown file's folder,
    // names a local file under the allowed folder.
    bool may_load(const QUrl& name) const;

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void load_address();
    void load_whole(const QByteArray& bytes, const QString& path);
    bool put_in_front(QByteArrayView new_bytes);
    QString html_of(QByteArrayView bytes) const;
    QString html_of_text(const QString& text) const;

    const TextDecoder decode_;

    QString allowed_folder_;  // canonical, without a trailing slash
    ShownFace shown_face_;
    QString address_;
    // The file's bytes as the document shows them, and its absolute path;
    // both empty when the document shows nothing read from a file.
    QByteArray shown_bytes_;
    QString shown_path_;
};

}  // namespace mivvo
