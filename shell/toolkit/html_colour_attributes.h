#pragma once

#include <QString>

namespace mivvo {

// Qt's rich-text parser reads a font element's color attribute only as a
// colour name or #rrggbb; "rgb(r,g,b)" there falls back to the default colour
// with a warning. This rewrites each color=rgb(r,g,b) inside a font tag as
// color=#rrggbb (components above 255 count as 255) and leaves everything
// else, the text between tags included, exactly as it was.
QString translate_rgb_colour_attributes(const QString& html);

}  // namespace mivvo
