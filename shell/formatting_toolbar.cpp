#include "shell/formatting_toolbar.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <cmath>

#include "core/chat_core.h"
#include "core/chat_line.h"
#include "shell/gbk_text.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/transcript_view.h"
#include "shell/toolkit/windows_colour.h"

namespace mivvo {
namespace {

// The shown toolbar covers the transcript view's lowest rows.
constexpr double k_toolbar_height = 30.0;

const QString k_off = QStringLiteral("1");
const QString k_on = QStringLiteral("2");

// A button's tag holds its state: exactly "1" is off, anything else on.
void toggle_style(ImageButton& button, std::string& open, std::string& close, const char* on_open,
                  const char* on_close) {
    const bool switch_on = button.tag() == k_off;
    button.set_pressed(switch_on);
    open = switch_on ? on_open : "";
    close = switch_on ? on_close : "";
    button.set_tag(switch_on ? k_on : k_off);
}

int truncate_to_integer(double value) { return static_cast<int>(std::trunc(value)); }

// The text of the combo's chosen item; "" when none is chosen.
QString chosen_item(const QComboBox& combo) { return combo.itemText(combo.currentIndex()); }

}  // namespace

void toggle_formatting_toolbar(HandlerContext& context, const EventArguments&) {
    ImageButton& toggle = *context.controls.toolbar_toggle;
    PictureBox& toolbar = *context.controls.toolbar;
    TranscriptView& view = *context.controls.transcript_view;
    const bool show = toggle.tag() == k_off;
    toolbar.setVisible(show);
    toggle.set_tag(show ? k_on : k_off);
    const double height = view.height();
    view.resize(view.width(),
                truncate_to_integer(show ? height - k_toolbar_height : height + k_toolbar_height));
}

void toggle_bold(HandlerContext& context, const EventArguments&) {
    FormatState& f = context.core.format;
    toggle_style(*context.controls.bold_button, f.bold_open, f.bold_close, "<b>", "</b>");
}

void toggle_italic(HandlerContext& context, const EventArguments&) {
    FormatState& f = context.core.format;
    toggle_style(*context.controls.italic_button, f.italic_open, f.italic_close, "<i>", "</i>");
}

void toggle_underline(HandlerContext& context, const EventArguments&) {
    FormatState& f = context.core.format;
    toggle_style(*context.controls.underline_button, f.underline_open, f.underline_close, "<u>", "</u>");
}

void choose_font_size(HandlerContext& context, const EventArguments&) {
    const QComboBox& sizes = *context.controls.size_combo;
    QPlainTextEdit& input = *context.controls.input_box;
    // Only the size changes; the face and the rest of the font stay.
    const int points = truncate_to_integer(chosen_item(sizes).toDouble());
    if (points > 0) {
        QFont font = input.font();
        font.setPointSize(points);
        input.setFont(font);
    }
    // The item's own text, not the number written back.
    context.core.format.size_text = to_gbk(chosen_item(sizes));
}

void choose_font_face(HandlerContext& context, const EventArguments&) {
    // Only a chosen item counts, never text typed into the edit field; the
    // input box keeps its own face.
    context.core.format.face_text = to_gbk(chosen_item(*context.controls.face_combo));
}

void choose_text_colour(HandlerContext& context, const EventArguments&) {
    const ColourPicker& picker = *context.controls.colour_picker;
    QPlainTextEdit& input = *context.controls.input_box;
    QPalette palette = input.palette();
    // Every colour group, so the colour shows while the box is disabled too.
    palette.setColor(QPalette::Text, colour_from_windows(picker.colour()));
    input.setPalette(palette);
    context.core.format.colour_text = colour_to_rgb_text(static_cast<std::int32_t>(picker.colour()));
}

}  // namespace mivvo
