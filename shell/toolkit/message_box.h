#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace mivvo {

// A modal box that returns once the user has closed it. Flags 0 is one OK
// button and an information icon, the only kind the program asks for; other
// flags give the same. Without a title the box shows the application name.
// Windows line breaks in the text are shown as line breaks.
int show_message_box(QWidget* parent, const QString& text, int flags, const std::optional<QString>& title);

}  // namespace mivvo
