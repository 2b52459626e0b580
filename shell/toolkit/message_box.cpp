#include "shell/toolkit/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace mivvo {

int show_message_box(QWidget* parent, const QString& text, int, const std::optional<QString>& title) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Information, title.value_or(QCoreApplication::applicationName()), shown,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace mivvo
