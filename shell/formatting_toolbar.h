#pragma once

#include "shell/handler.h"

namespace mivvo {

// The formatting toolbar: its toggle, the style buttons, and the size, face
// and colour choices that the user's own lines are built with.
void toggle_formatting_toolbar(HandlerContext& context, const EventArguments& arguments);
void toggle_bold(HandlerContext& context, const EventArguments& arguments);
void toggle_italic(HandlerContext& context, const EventArguments& arguments);
void toggle_underline(HandlerContext& context, const EventArguments& arguments);
void choose_font_size(HandlerContext& context, const EventArguments& arguments);
void choose_font_face(HandlerContext& context, const EventArguments& arguments);
void choose_text_colour(HandlerContext& context, const EventArguments& arguments);

}  // namespace mivvo
