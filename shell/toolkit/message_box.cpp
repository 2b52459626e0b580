#include "shell/toolkit/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace mivvo {

int show_message_box(QWidget* parent, const QString& text, int, const std::optional<QString>& title) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Over a window that is hidden or shrunk to nothing the box would stand
    // in a corner of the screen; it is then centred on its own.
    QWidget* owner = parent && parent->isVisible() && !parent->size().isEmpty() ? parent : nullptr;
    QMessageBox box(QMessageBox::Information, title.value_or(QCoreApplication::applicationName()), shown,
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace mivvo
