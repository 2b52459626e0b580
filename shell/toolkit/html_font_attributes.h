#pragma once

#include <QString>
#include <functional>

namespace mivvo {

// Qt's rich-text parser reads a font element's color attribute only as a
// colour name or #rrggbb; "rgb(r,g,b)" there falls back to the default colour
// with a warning. This rewrites each color=rgb(r,g,b) inside a font tag as
// color=#rrggbb (components above 255 count as 255) and leaves everything
// else, the text between tags included, exactly as it was.
QString translate_rgb_colour_attributes(const QString& html);

// The family to show for a family a document names: the same one, or
// another that shows the same glyphs at less cost.
using ShownFace = std::function<QString(const QString& family)>;

// The colours as above, and every family named in a font tag's face
// attribute or in the font-family of a quoted style attribute replaced by
// the one shown for it. A style attribute without quotes cannot take a name
// with spaces and keeps its families. Text between tags never changes.
QString translate_font_attributes(const QString& html, const ShownFace& shown_face);

}  // namespace mivvo
