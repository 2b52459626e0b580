#pragma once

#include "shell/handlers.h"

namespace mivvo {

// The formatting toolbar: its toggle, the style buttons, and the size, face
// and colour choices that the user's own lines are built with.
void toggle_formatting_toolbar(MainWindow& window, const EventArguments& arguments);
void toggle_bold(MainWindow& window, const EventArguments& arguments);
void toggle_italic(MainWindow& window, const EventArguments& arguments);
void toggle_underline(MainWindow& window, const EventArguments& arguments);
void choose_font_size(MainWindow& window, const EventArguments& arguments);
void choose_font_face(MainWindow& window, const EventArguments& arguments);
void choose_text_colour(MainWindow& window, const EventArguments& arguments);

}  // namespace mivvo
