#pragma once

#include <string_view>

#include "shell/toolkit/row_picture.h"

namespace mivvo {

// A picture compiled into the program, by its file's path under assets/:
// the pixels the file decodes to, wrapped where they lie without a copy. A
// null picture when the name is unknown.
RowPicture resource_picture(std::string_view name);

// One icon for the window and the notification area.
inline constexpr std::string_view k_application_icon = "art/mivvo.ico";

}  // namespace mivvo
